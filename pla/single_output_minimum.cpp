#include "pla/single_output_minimum.h"

#include "engine/cover/cover_search.h"
#include "engine/multi_output/minimise_outputs.h"
#include "engine/multi_output/program_cover.h"

tarvolin::Outcome MinimiseOneOutput(BoolFunction& f, MultiOutputCover* cover) {
    if (MinimiseAsTheProgram(f, kCoverWorkBudget, kMaxProgramChainTerms, cover).IsDone())
        return tarvolin::Outcome::Done();
    // A chain past the limit, or one storage could not hold: the output is
    // minimised by its multi-output primes instead, which are the same
    // primes, searched the same way.
    return MinimiseOutputs(&f, 1, kCoverWorkBudget, cover);
}
