#include "engine/cubes/make_sparse.h"

#include "containers/new_array.h"
#include "engine/cubes/cube_expand.h"

using tarvolin::Outcome;

namespace {

// Lowers the output parts, cube by cube.
Outcome LowerOutputs(const HeuristicContext& context, CubeCover* f) {
    const CubeShape& s = f->Shape();
    std::unique_ptr<uint64_t[]> pairs = NewArray<uint64_t>(s.words);
    if (!pairs) return Outcome::Short();
    Outcome outcome = Outcome::Done();
    for (int64_t i = 0; i < f->Count() && outcome.IsDone(); ++i) {
        uint64_t* c = f->Cube(i);
        for (int32_t k = 0; k < s.outputs; ++k) {
            if (!cube::Serves(s, c, k)) continue;
            cube::Copy(s, pairs.get(), c);
            for (int32_t w = s.inputWords; w < s.words; ++w) pairs[w] = 0;
            cube::SetOutput(s, pairs.get(), k);
            CoverPart parts[3];
            bool held = false;
            outcome = CoversCube(parts, context.Parts(*f, i, parts), pairs.get(), context.stack, &held);
            if (!outcome.IsDone()) break;
            if (held) cube::ClearOutput(s, c, k);
        }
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
