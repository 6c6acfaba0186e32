#include "engine/cubes/make_sparse.h"

#include "containers/new_array.h"
#include "engine/cubes/cube_expand.h"

using tarvolin::Outcome;

namespace {

// Lowers the output parts, cube by cube.
Outcome LowerOutputs(const HeuristicContext& context, CubeCover* f) {
    const CubeShape& s = f->Shape();
    std::unique_ptr<uint64_t[]> held = NewArray<uint64_t>(s.outputWords);
    if (!held) return Outcome::Short();
    Outcome outcome = Outcome::Done();
    for (int64_t i = 0; i < f->Count() && outcome.IsDone(); ++i) {
        // The outputs of cube i whose pairs the others hold: none of them
        // needs i, whichever of them i gives up first.
        CoverPart parts[3];
        outcome = HeldOutputs(parts, context.Parts(*f, i, parts), f->Cube(i), context.stack, held.get());
        if (!outcome.IsDone()) break;
        uint64_t* c = f->Cube(i);
        for (int32_t w = 0; w < s.outputWords; ++w) c[s.inputWords + w] &= ~held[w];
    }
    // A cube serving nothing holds no pair: drop it.
    f->KeepIf([f, &s](int64_t i) { return !cube::OutputsEmpty(s, f->Cube(i)); });
    return outcome;
}

}  // namespace

Outcome MakeSparse(const HeuristicContext& context, CubeCover* f) {
    // Raised inputs may make other cubes' outputs needless: again until
    // neither step changes anything (each pass that does lowers the cost).
    for (;;) {
        CoverCost before = CostOf(*f);
        Outcome outcome = LowerOutputs(context, f);
        if (outcome.IsDone()) outcome = RaiseInputs(context, f);
        if (!outcome.IsDone() || !(CostOf(*f) < before)) return outcome;
    }
}
