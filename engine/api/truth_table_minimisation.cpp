#include <cstddef>

#include "engine/api/sum_of_products_access.h"
#include "engine/cover/cover_search.h"
#include "engine/multi_output/minimise_outputs.h"
#include "engine/multi_output/program_cover.h"
#include "engine/terms/bool_function.h"

namespace tarvolin {

static_assert(kMaxTruthTableInputs == kMaxVarCount, "a truth table holds what the program's function holds");

namespace {

// The function of the table, its arrays owned by the record; false when
// storage is short.
bool MakeFunction(int32_t inputs, const char* values, BoolFunction* f) {
    f->varCount = inputs;
    f->stateCount = PowerOfTwo(inputs);
    if (!f->values.Create(f->stateCount) || !f->careMask.Create(f->stateCount)) return false;
    f->values.Fill(0);
    f->careMask.Fill(0);
    for (int32_t s = 0; s < f->stateCount; ++s) {
        char c = values[s];
        if (c == '1') f->values.Set(s);
        if (c == '1' || c == '0') f->careMask.Set(s);
    }
    return true;
}

}  // namespace

Outcome MinimiseTruthTable(int32_t inputs, const char* values, SumOfProducts* result) {
    SumOfProductsAccess::Clear(result);
    if (inputs < 0 || inputs > kMaxTruthTableInputs) return Outcome::PastLimit(Limit::kInputs, kMaxTruthTableInputs);
    BoolFunction f;
    if (!MakeFunction(inputs, values, &f)) return Outcome::Short();
    // The program's chain, chart and search; past the chain's limit, or
    // where its storage cannot hold, the same primes and search on the
    // whole-file engine's problem, whose outcome is handed on.
    MultiOutputCover found;
    Outcome made = MinimiseAsTheProgram(f, kCoverWorkBudget, kMaxProgramChainTerms, &found);
    if (!made.IsDone()) made = MinimiseOutputs(&f, 1, kCoverWorkBudget, &found);
    ReleaseFunction(&f);
    WholeFileCover* cover = made.IsDone() ? SumOfProductsAccess::Refill(result) : nullptr;
    if (made.IsDone() && (cover == nullptr || !TakeTabularCover(found, cover))) made = Outcome::Short();
    if (!made.IsDone()) SumOfProductsAccess::Clear(result);
    return made;
}

}  // namespace tarvolin
