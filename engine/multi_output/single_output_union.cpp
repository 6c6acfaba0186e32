#include "engine/multi_output/single_output_union.h"

#include <algorithm>
#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/multi_output/joint_minimisation.h"
#include "engine/multi_output/program_cover.h"

using tarvolin::Outcome;

namespace {

uint64_t KeyOf(uint32_t bits, uint32_t mask) { return (static_cast<uint64_t>(mask) << 32) | bits; }

// The union of the outputs' covers (total products in all), each distinct
// cube once, in the order in which the covers first give it, serving every
// output whose cover has it. The distinct cubes are found by sorting them
// all; each product then finds its own by binary search.
Outcome Join(const MultiOutputCover* single, int32_t outputCount, int32_t total, int32_t inputs,
             MultiOutputCover* cover) {
    std::unique_ptr<uint64_t[]> cubes = NewArray<uint64_t>(total);
    if (!cubes) return Outcome::Short();
    int32_t at = 0;
    for (int32_t k = 0; k < outputCount; ++k)
        for (int32_t i = 0; i < single[k].ProductCount(); ++i) cubes[at++] = KeyOf(single[k].Bits(i), single[k].Mask(i));
    std::sort(cubes.get(), cubes.get() + total);
    int32_t distinct = static_cast<int32_t>(std::unique(cubes.get(), cubes.get() + total) - cubes.get());
    // The product of each distinct cube, or -1 before it is met.
    std::unique_ptr<int32_t[]> productOf = NewArray<int32_t>(distinct);
    if (!productOf || !cover->Reset(inputs, outputCount, distinct)) return Outcome::Short();
    std::fill(productOf.get(), productOf.get() + distinct, -1);
    for (int32_t k = 0; k < outputCount; ++k) {
        for (int32_t i = 0; i < single[k].ProductCount(); ++i) {
            uint32_t bits = single[k].Bits(i), mask = single[k].Mask(i);
            int32_t d = static_cast<int32_t>(std::lower_bound(cubes.get(), cubes.get() + distinct, KeyOf(bits, mask)) -
                                             cubes.get());
            if (productOf[d] < 0) {
                productOf[d] = cover->ProductCount();
                cover->Add(bits, mask);
            }
            cover->Serve(productOf[d], k);
        }
    }
    return Outcome::Done();
}

}  // namespace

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
    if (made.IsDone() && total > INT32_MAX) made = Outcome::Short();
    if (made.IsDone()) made = Join(single.get(), outputCount, static_cast<int32_t>(total), inputs, cover);
    if (!made.IsDone()) {
        cover->Reset(0, 0, 0);
        return made;
    }
    cover->SetLowerBound(bound);
    return Outcome::Done();
}
