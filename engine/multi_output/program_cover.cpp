#include "engine/multi_output/program_cover.h"

#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"

bool MinimiseAsTheProgram(const BoolFunction& f, int64_t workBudget, int64_t termLimit, MultiOutputCover* one) {
    // The chain marks its terms, never the function.
    BoolFunction& g = const_cast<BoolFunction&>(f);
    // The chain's terms, freed when this returns.
    TermArena arena;
    ImplicantList list(arena);
    if (!BuildGenerationZero(list, g)) return false;
    {
        ChainReducer reducer(list, nullptr, termLimit);
        ChainReducer::Result step;
        while ((step = reducer.Step()) == ChainReducer::kCombined) {
        }
        if (step != ChainReducer::kComplete) return false;
    }
    // The search's storage short on a small chart is searched subset by
    // subset, with the same cover; only an incomplete chart is not the
    // program's cover.
    PrimeChart chart;
    SolveCoverWithin(chart, list, g, workBudget);
    if (chart.incomplete) return false;
    int32_t size = 0;
    for (int32_t r = 0; r < chart.count; ++r) size += chart.selection.Get(r) == 1;
    if (!one->Reset(f.varCount, 1, size)) return false;
    for (int32_t r = 0; r < chart.count; ++r) {
        if (chart.selection.Get(r) != 1) continue;
        const Implicant* t = chart.RowAt(r)->implicant;
        one->Add(CubeBits(t), CubeMask(t));
        one->Serve(one->ProductCount() - 1, 0);
    }
    one->SetLowerBound(chart.truncated ? chart.lowerBound : size);
    return true;
}
