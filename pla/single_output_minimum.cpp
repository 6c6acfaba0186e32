#include "pla/single_output_minimum.h"

#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"

int MinimiseOneOutput(BoolFunction& f, MultiOutputCover* cover) {
    ImplicantList list;
    if (!BuildGenerationZero(list, f) || !ReduceChain(list)) return 0;
    PrimeChart chart;
    // SolveCover fails without harm when its search's storage is short but
    // the chart was small enough to search subset by subset; only an
    // incomplete chart leaves a cover that is not the program's.
    SolveCover(chart, list, f);
    if (chart.incomplete) return 0;
    int32_t size = 0;
    for (int32_t r = 0; r < chart.count; ++r) size += chart.selection.Get(r);
    if (!cover->Reset(f.varCount, 1, size)) return 0;
    for (int32_t r = 0; r < chart.count; ++r) {
        if (chart.selection.Get(r) != 1) continue;
        const Implicant* t = chart.RowAt(r)->implicant;
        cover->Add(CubeBits(t), CubeMask(t));
        cover->Serve(cover->ProductCount() - 1, 0);
    }
    cover->SetLowerBound(chart.truncated ? chart.lowerBound : size);
    return 1;
}
