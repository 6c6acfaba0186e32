#include "engine/multi_output/program_cover.h"

#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

// The terms of a chain in all its generations, the last one as far as it
// was made.
int64_t ChainTerms(const ImplicantList& first) {
    int64_t terms = 0;
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) terms += g->count;
    return terms;
}

// The chain reduced to its end. The reducer tells a passed limit from a
// shortage by neither: it refuses the step that would take the chain past
// termLimit, so a chain that stopped with that many terms stopped there.
Outcome ReduceWithin(ImplicantList& list, int64_t termLimit) {
    ChainReducer reducer(list, nullptr, termLimit);
    ChainReducer::Result step;
    while ((step = reducer.Step()) == ChainReducer::kCombined) {
    }
    if (step == ChainReducer::kComplete) return Outcome::Done();
    if (ChainTerms(list) >= termLimit) return Outcome::PastLimit(Limit::kChainTerms, termLimit);
    return Outcome::Short();
}

}  // namespace

Outcome MinimiseAsTheProgram(const BoolFunction& f, int64_t workBudget, int64_t termLimit, MultiOutputCover* one) {
    // The chain marks its terms, never the function.
    BoolFunction& g = const_cast<BoolFunction&>(f);
    // The chain's terms, freed when this returns.
    TermArena arena;
    ImplicantList list(arena);
    if (!BuildGenerationZero(list, g)) return Outcome::Short();
    Outcome reduced = ReduceWithin(list, termLimit);
    if (!reduced.IsDone()) return reduced;
    // The search's storage short on a small chart is searched subset by
    // subset, with the same cover; only an incomplete chart is not the
    // program's cover.
    PrimeChart chart;
    SolveCoverWithin(chart, list, g, workBudget);
    if (chart.incomplete) return Outcome::Short();
    int32_t size = 0;
    for (int32_t r = 0; r < chart.count; ++r) size += chart.selection.Get(r) == 1;
    if (!one->Reset(f.varCount, 1, size)) return Outcome::Short();
    for (int32_t r = 0; r < chart.count; ++r) {
        if (chart.selection.Get(r) != 1) continue;
        const Implicant* t = chart.RowAt(r)->implicant;
        one->Add(CubeBits(t), CubeMask(t));
        one->Serve(one->ProductCount() - 1, 0);
    }
    one->SetLowerBound(chart.truncated ? chart.lowerBound : size);
    return Outcome::Done();
}
