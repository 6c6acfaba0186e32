#include "engine/multi_output/single_output_union.h"

#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"

int JoinSingleOutputCovers(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                           MultiOutputCover* cover) {
    int32_t inputs = outputCount > 0 ? outputs[0].varCount : 0;
    int64_t share = outputCount > 0 ? workBudget / outputCount : workBudget;
    // Pass 1 counts the products, pass 2 keeps them: the searches are made
    // twice, with the same results, rather than keeping every chart.
    int64_t total = 0;
    int32_t bound = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !cover->Reset(inputs, outputCount, static_cast<int32_t>(total))) return 0;
        for (int32_t k = 0; k < outputCount; ++k) {
            // The chain marks its terms, never the function.
            BoolFunction& f = const_cast<BoolFunction&>(outputs[k]);
            ImplicantList list;
            PrimeChart chart;
            if (!BuildGenerationZero(list, f) || !ReduceChain(list) || !CollectPrimes(chart, list, f) ||
                !SelectCover(chart, share)) {
                cover->Reset(0, 0, 0);
                return 0;
            }
            int32_t size = 0;
            for (int32_t r = 0; r < chart.count; ++r) {
                if (chart.selection.Get(r) != 1) continue;
                ++size;
                if (pass == 0) continue;
                const Implicant* t = chart.RowAt(r)->implicant;
                int32_t p = 0;
                while (p < cover->ProductCount() &&
                       (cover->Bits(p) != CubeBits(t) || cover->Mask(p) != CubeMask(t)))
                    ++p;
                if (p == cover->ProductCount()) cover->Add(CubeBits(t), CubeMask(t));
                cover->Serve(p, k);
            }
            total += size;
            int32_t proven = chart.truncated ? chart.lowerBound : size;
            if (proven > bound) bound = proven;
        }
    }
    cover->SetLowerBound(bound);
    return 1;
}
