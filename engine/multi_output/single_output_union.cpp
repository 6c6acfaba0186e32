#include "engine/multi_output/single_output_union.h"

#include <memory>
#include <new>

#include "engine/multi_output/joint_minimisation.h"
#include "engine/multi_output/program_cover.h"

using tarvolin::Outcome;

Outcome JoinSingleOutputCovers(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                               MultiOutputCover* cover) {
    int32_t inputs = outputCount > 0 ? outputs[0].varCount : 0;
    int64_t share = outputCount > 0 ? workBudget / outputCount : workBudget;
    std::unique_ptr<MultiOutputCover[]> single(new (std::nothrow) MultiOutputCover[outputCount > 0 ? outputCount : 1]);
    int64_t total = 0;
    int32_t bound = 0;
    Outcome made = Outcome::DoneOrShort(single != nullptr);
    for (int32_t k = 0; k < outputCount && made.IsDone(); ++k) {
        made = MinimiseJointly(&outputs[k], 1, share, &single[k]);
        if (!made.IsDone()) made = MinimiseAsTheProgram(outputs[k], share, kMaxProgramChainTerms, &single[k]);
        if (!made.IsDone()) break;
        total += single[k].ProductCount();
        if (single[k].LowerBound() > bound) bound = single[k].LowerBound();
    }
    // More products than a cover numbers could not be held either.
    if (made.IsDone() && (total > INT32_MAX || !cover->Reset(inputs, outputCount, static_cast<int32_t>(total))))
        made = Outcome::Short();
    if (!made.IsDone()) {
        cover->Reset(0, 0, 0);
        return made;
    }
    for (int32_t k = 0; k < outputCount; ++k) {
        for (int32_t i = 0; i < single[k].ProductCount(); ++i) {
            uint32_t bits = single[k].Bits(i), mask = single[k].Mask(i);
            int32_t p = 0;
            while (p < cover->ProductCount() && (cover->Bits(p) != bits || cover->Mask(p) != mask)) ++p;
            if (p == cover->ProductCount()) cover->Add(bits, mask);
            cover->Serve(p, k);
        }
    }
    cover->SetLowerBound(bound);
    return Outcome::Done();
}
