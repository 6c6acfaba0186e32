/*
 * Turns a function held as ON and DC cubes into one dense table per output, by walking the states
 * of the cubes that serve that output. The OFF cover is not read: a state that neither cover holds
 * keeps the initial fill, value 0 and cared for.
 */
#include "engine/whole_file/truth_tables.h"

#include "containers/new_array.h"
#include "engine/terms/cube_states.h"

using tarvolin::Outcome;

namespace {

// Calls visit(s) for every state of the cubes of cover that serve output
// k; the cubes of no state are passed over.
template <typename Visit>
void ForEachStateServing(const CubeCover& cover, int32_t k, Visit&& visit) {
    const CubeShape& s = cover.Shape();
    for (int64_t i = 0; i < cover.Count(); ++i) {
        const uint64_t* c = cover.Cube(i);
        if (!cube::Serves(s, c, k) || cube::IsEmpty(s, c)) continue;
        uint32_t bits, mask;
        cube::TermBits(s.inputs, c, &bits, &mask);
        ForEachStateOf(bits, mask, s.inputs, visit);
    }
}

// Output k's table: values the ON states, careMask all but the don't-cares.
bool MakeTable(const CubeFunction& function, int32_t k, BoolFunction* f) {
    const CubeShape& s = function.Shape();
    f->varCount = s.inputs;
    f->stateCount = PowerOfTwo(s.inputs);
    if (!f->values.Create(f->stateCount) || !f->careMask.Create(f->stateCount)) return false;
    f->values.Fill(0);
    f->careMask.Fill(1);
    ForEachStateServing(function.on, k, [f](uint32_t st) { f->values.Set(static_cast<int32_t>(st)); });
    // Runs after the ON pass because a don't-care outweighs ON: a state in both covers is set
    // there and cleared here, ending with value 0 and care 0. In the other order its value would
    // end as 1.
    ForEachStateServing(function.dc, k, [f](uint32_t st) {
        f->values.Clear(static_cast<int32_t>(st));
        f->careMask.Clear(static_cast<int32_t>(st));
    });
    return true;
}

}  // namespace

Outcome MakeTruthTables(const CubeFunction& function, std::unique_ptr<BoolFunction[]>* outputs) {
    outputs->reset();
    const CubeShape& s = function.Shape();
    if (s.inputs > kMaxVarCount) return Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxVarCount);
    std::unique_ptr<BoolFunction[]> tables = NewArray<BoolFunction>(s.outputs);
    if (!tables) return Outcome::Short();
    // An early return here frees the tables made so far and leaves *outputs null from the reset
    // above.
    for (int32_t k = 0; k < s.outputs; ++k)
        if (!MakeTable(function, k, &tables[k])) return Outcome::Short();
    *outputs = std::move(tables);
    return Outcome::Done();
}
