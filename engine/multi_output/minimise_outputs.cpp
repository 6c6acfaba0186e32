// The whole minimisation: jointly by the multi-output primes, or, when that
// runs short of storage or past its limits, by the union of the
// single-output covers.
#include "engine/multi_output/minimise_outputs.h"

#include "engine/multi_output/joint_minimisation.h"
#include "engine/multi_output/single_output_union.h"

using tarvolin::Outcome;

Outcome MinimiseOutputs(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget,
                        MultiOutputCover* cover) {
    if (outputCount <= 0) return Outcome::DoneOrShort(cover->Reset(0, 0, 0));
    Outcome joint = MinimiseJointly(outputs, outputCount, workBudget, cover);
    if (joint.IsDone()) return joint;
    Outcome joined = JoinSingleOutputCovers(outputs, outputCount, workBudget, cover);
    if (joined.IsDone() && outputCount > 1) cover->SetWeakenedBy(joint);
    return joined;
}
