#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_WHOLE_FILE_SEARCH_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_WHOLE_FILE_SEARCH_H

#include <cstdint>

#include "engine/cover/cover_search_options.h"

// The exact search as a function of several outputs is searched: the same
// search, tuned to prove sizes rather than to break ties (any cover of the
// fewest products will do), measured on the shared files' hardest
// problems. Their covering problems have a linear-programming bound close
// to the fewest rows (misex3: 626.5 against 627), and a probe of the floor
// is then mostly one long dive, ninety levels deep on misex3's largest
// group, that finds a cover of that size if its bounds keep it on course.

// The floor's ascent: up to kWholeFileFloorSteps steps, within a
// kWholeFileFloorShareDivisor-th of the budget. On misex3's largest group
// (3,542 rows) 2,960 steps reach 353.53, at its linear bound, where 1,000
// reach 352.6, a floor one lower whose probe must then be exhausted; on
// test2 (81,007 rows) the share allows 586 steps.
constexpr int kWholeFileFloorSteps = 3000;
constexpr int64_t kWholeFileFloorShareDivisor = 8;
// Every ascent halves its step only after kWholeFileStallSteps steps
// without a better value: with the program's 5, the floor's ascent on
// misex3's largest group stops after 396 steps at 339.2, and the probes
// must climb 14 sizes to the bound.
constexpr int kWholeFileStallSteps = 50;
// The nodes' ascents, strong enough to keep a probe's dive on course:
// misex3's probe of 627 finds its cover in 0.62 billion steps with these;
// with 60 steps below the third level, or 1,000 at the first level only,
// it runs past 4.5 billion.
constexpr int kWholeFileShallowSteps = 1000;
constexpr int32_t kWholeFileShallowDepth = 3;
constexpr int kWholeFileDeepSteps = 100;
// Each probe of one size gets at most a third of the budget: enough for
// misex3's probe of 627 and for ex5's of 64, which proves in 0.52 billion
// steps that there is none; the files that stay unproven (test2, test3,
// ex1010) keep two thirds for the dives and the improving search (test2
// ends at 946 products with half, at 896 with a third).
constexpr int64_t kWholeFileProbeSliceShare = 3;

// The options: the above, rows of least reduced cost branched on first
// (without it misex3's probe of 627 takes 2.8 billion steps, ex5's of 65
// 2.3 billion rather than 0.22), and no tie pass, which would spend the
// rest of the budget once a size is proven.
constexpr CoverSearchOptions WholeFileSearchOptions() {
    CoverSearchOptions options;
    options.floorLagrangianSteps = kWholeFileFloorSteps;
    options.floorShareDivisor = kWholeFileFloorShareDivisor;
    options.shallowLagrangianSteps = kWholeFileShallowSteps;
    options.shallowDepth = kWholeFileShallowDepth;
    options.deepLagrangianSteps = kWholeFileDeepSteps;
    options.ascentStallSteps = kWholeFileStallSteps;
    options.branchOnReducedCost = true;
    options.probeSliceShare = kWholeFileProbeSliceShare;
    options.applyTieRule = false;
    return options;
}

#endif
