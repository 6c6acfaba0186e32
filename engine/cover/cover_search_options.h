#ifndef TARVOLIN_ENGINE_COVER_COVER_SEARCH_OPTIONS_H
#define TARVOLIN_ENGINE_COVER_COVER_SEARCH_OPTIONS_H

#include <cstdint>

// The tuning of the exact search (its steps are listed in
// cover_search_internal.h), and the options that let a caller tune it
// otherwise. Two tunings are named here: the defaults, which are the
// program's own search, whose covers, bounds and steps the transcripts hold
// byte for byte; and the whole file's (WholeFileSearchOptions, below), for
// the companion's minimisation of several outputs at once, which wants
// sizes proven more than the tie rule applied.

// Steps of Lagrangian ascent: for the floor of a group, where one good bound
// saves most; at the first two levels of the tree; and deeper, where nodes
// are many and a rough bound is enough.
constexpr int kFloorLagrangianSteps = 1000;
constexpr int kShallowLagrangianSteps = 300;
constexpr int kDeepLagrangianSteps = 40;
// The levels of the tree that get kShallowLagrangianSteps.
constexpr int32_t kShallowDepth = 1;
// The ascent halves its step length after this many steps without a better
// value (see CoverBounds::Lagrangian).
constexpr int kAscentStallSteps = 5;
// Each probe of one size gets at most this share of the budget, so that a
// hard size does not use up the time the next sizes would need.
constexpr int64_t kProbeSliceShare = 8;
// The floor's ascent halves its step only after this many steps without a
// better value, and every ascent steps along its subgradient deflected by
// the direction of the step before, by the factor below (the modified
// gradient of Camerini, Fratta and Maffioli; see CoverBounds). On five
// random charts of 11 variables the floor's 1,000 steps then end 0.06 to
// 0.18 below the linear-programming bound, where plain steps halved after
// 5 ended 0.8 to 1.0 below it (0.3 to 0.5 with deflection alone); the floor
// is rounded up, and each size it rises spares a probe. At the nodes the
// deflection proves random11_s2's size in a quarter less work (6.4 rather
// than 8.8 billion steps).
constexpr int kFloorStallSteps = 20;
constexpr double kAscentDeflection = 1.5;
// The local search (cover_local_search.h) from the Lagrangian heuristic's
// cover gets at most this share of the budget, and stops at the floor: on
// the random charts of 11 variables it finds the fewest rows within 10 to
// 600 million steps, where the heuristic, the dives and the improving search
// stay 1 to 4 rows above them within the whole budget. It runs in two
// parts: a first one (kLocalSearchFirstShareDivisor) at the floor, and,
// when the probes and the dives leave the size open and the improving
// search does not settle it within a first slice
// (kImproveFirstSliceDivisor), the rest of the share, going on where the
// first part stopped. What it does not spend goes to the proof; the charts
// that the probes or a short improving search settle (most of those of the
// shared PLA files) spend no more than the first part.
constexpr int64_t kLocalSearchShareDivisor = 8;
constexpr int64_t kLocalSearchFirstShareDivisor = 64;
constexpr int64_t kImproveFirstSliceDivisor = 64;
// Once the probes and the dives are done, a gap of more than this many rows
// between the best cover and the floor is beyond the improving search,
// which then finds next to nothing (none on the random charts of 13 and 14
// variables, 20 to 70 rows apart); the local search gets
// kWideGapLocalSharePercent of what is left of the budget in place of the
// rest of its share: all of it, as with 70% the covers of 12 and 13
// variables were a row or two larger, and none smaller, on the benchmark's
// charts.
constexpr int32_t kWideGap = 3;
constexpr int64_t kWideGapLocalSharePercent = 100;
// A branch tries its rows of least reduced cost first (as the latest ascent
// left the costs) rather than those of the most live columns: on ten seeded
// random charts of 11 variables it proves one more (random11_s8, 284 rows,
// where the other order ends at 285), the rest and those of 12 to 14
// variables ending as they did; the 1,332 outputs of the shared PLA files
// keep every cover and every size, in 24.5 billion steps rather than 25.2.
constexpr bool kBranchOnReducedCost = true;
// With a budget per group: the share of the budget (1 / divisor) that the
// reductions of the whole get, and another that the first round splits
// equally among the groups. Most groups are small and are solved within
// it; what is left goes to the groups whose size it left unproven.
constexpr int64_t kFirstRoundShareDivisor = 4;

// How one search spends its work.
struct CoverSearchOptions {
    // The floor's steps of ascent; when floorShareDivisor is above 0, no
    // more than the steps whose work fits in that share (1 / divisor) of the
    // budget, so that a large group's floor leaves the rest to its search.
    int floorLagrangianSteps = kFloorLagrangianSteps;
    int64_t floorShareDivisor = 0;
    // Steps of ascent at the nodes of the tree: shallowLagrangianSteps at
    // the first shallowDepth levels, deepLagrangianSteps below (the dives
    // keep kDeepLagrangianSteps).
    int shallowLagrangianSteps = kShallowLagrangianSteps;
    int32_t shallowDepth = kShallowDepth;
    int deepLagrangianSteps = kDeepLagrangianSteps;
    // For every ascent of the search, and the floor's own (0: the same).
    int ascentStallSteps = kAscentStallSteps;
    int floorStallSteps = kFloorStallSteps;
    // The deflection of every ascent's steps (0: none, the plain
    // subgradient).
    double ascentDeflection = kAscentDeflection;
    // The order of a branch's rows: false, the most live columns first;
    // true, the least reduced cost first, as the latest ascent left the
    // costs (the lower number on ties either way).
    bool branchOnReducedCost = kBranchOnReducedCost;
    int64_t probeSliceShare = kProbeSliceShare;
    // Whether the size one below the best cover is left to the improving
    // search, which asks the same question with all the budget left,
    // rather than probed in a slice first (a slice that runs out is spent
    // again by the improving search from the start).
    bool lastProbeByImproving = true;
    // The local search's share of the budget at the floor (1 / divisor; 0:
    // no local search), and the gap past which it gets the share above of
    // what the probes and dives leave (0: never).
    int64_t localSearchShareDivisor = kLocalSearchShareDivisor;
    int32_t wideGap = kWideGap;
    // The share of the budget (percent; 0: none) that the improving search
    // leaves to the local search from the best cover, which runs only when
    // the improving search runs out first. A search that proves its size
    // before then is the search without the reserve, step for step.
    int64_t localSearchReservePercent = 0;
    // Whether the tie pass picks, among the covers of the smallest size,
    // the one of the smallest subset number. Without it the cover is the
    // first of that size the search found (the same on every machine, the
    // search counting steps, not time), and the search ends once the size
    // is proven.
    bool applyTieRule = true;
    // Whether each group of columns that share no row is searched with a
    // budget of its own. Without it the groups are searched in turn within
    // the one budget, and the tie pass of a large group, which runs for as
    // long as the budget lasts whenever it cannot finish, leaves nothing
    // for the proof of the next. With it the whole problem is reduced (with
    // the reductions that keep the smallest subset number) within a
    // kFirstRoundShareDivisor-th of the budget and split into its groups,
    // and each group is searched as a problem of its own: in a first round
    // with an equal share of another such part of the budget, and the
    // groups whose size that left unproven again, the fewest rows first
    // (the lowest column first among as many), each with an equal share of
    // what the groups' searches left of the budget, so that what a small
    // group does not spend goes to the larger ones after it. A single group
    // gets the whole budget at once. Where the reductions need more than
    // their share, a column has no row, or the groups' storage runs short,
    // the whole problem is searched as without the option.
    //
    // The answer is the one the search gives without the option whenever
    // every group's search finishes (the reductions keep the cover of the
    // smallest subset number, and the groups add up); when one is cut
    // short it is a valid cover, cutShort is set, and lowerBound is the
    // rows the reductions chose plus the groups' proven bounds. Its work is
    // the reductions' steps and the groups' searches'.
    //
    // The reductions' share is spent on top of the budget the groups
    // share, so the work in all stays within 1.25 times the budget, and
    // within 2.25 times when the groups' storage runs short and the whole
    // is searched after them (each limit, as always, passed by at most the
    // step that reaches it, and a group of at most kAlwaysExactRows rows
    // searched to the end whatever its share, as such a problem always is).
    // On the shared PLA files the most is 1.03 times (test2, a single
    // group whose search runs to its budget after the reductions' 0.9%).
    bool budgetPerGroup = false;
};

// The whole file's tuning, measured on the shared PLA files' hardest
// problems: the same search, tuned to prove sizes rather than to break ties
// (any cover of the fewest rows will do). Their covering problems have a
// linear-programming bound close to the fewest rows (misex3: 626.5 against
// 627), and a probe of the floor is then mostly one long dive, ninety
// levels deep on misex3's largest group, that finds a cover of that size if
// its bounds keep it on course.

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

// The improving search leaves this share of the budget (percent) to the
// local search from the best cover, when a file's problem is one group
// (whose search spends its budget alone: the groups of a file of several
// shape each other's budgets, and keep none). The files proven here prove
// their size within a third of the budget (ex5's takes 31%), so they are
// searched as without it; the four left unproven end with covers of 238,
// 259, 895 and 445 products (ex1010, max1024, test2, test3) where the
// improving search alone ended at 247, 260, 896 and 453. A quarter gives
// 239, 259, 895 and 449; three quarters 238, 260, 895 and 445.
constexpr int64_t kWholeFileLocalSearchReservePercent = 50;

// The whole file's options, for a file of that many outputs minimised at
// once. For several: the above, rows of least reduced cost branched on
// first (without it misex3's probe of 627 takes 2.8 billion steps, ex5's of
// 65 2.3 billion rather than 0.22), and no tie pass, which would spend the
// rest of the budget once a size is proven. For one, the program's own
// tuning, so that the cover is the program's whenever neither search is
// cut short. Either way each group of the problem has a budget of its own
// (budgetPerGroup), so that one group's tie pass or hard proof does not
// take what the proofs of the others need.
constexpr CoverSearchOptions WholeFileSearchOptions(int32_t outputs) {
    CoverSearchOptions options;
    options.budgetPerGroup = true;
    if (outputs <= 1) return options;
    options.floorLagrangianSteps = kWholeFileFloorSteps;
    options.floorShareDivisor = kWholeFileFloorShareDivisor;
    options.shallowLagrangianSteps = kWholeFileShallowSteps;
    options.shallowDepth = kWholeFileShallowDepth;
    options.deepLagrangianSteps = kWholeFileDeepSteps;
    options.ascentStallSteps = kWholeFileStallSteps;
    options.floorStallSteps = 0;
    options.ascentDeflection = 0;
    options.lastProbeByImproving = false;
    options.localSearchShareDivisor = 0;
    options.wideGap = 0;
    options.localSearchReservePercent = kWholeFileLocalSearchReservePercent;
    options.branchOnReducedCost = true;
    options.probeSliceShare = kWholeFileProbeSliceShare;
    options.applyTieRule = false;
    return options;
}

#endif
