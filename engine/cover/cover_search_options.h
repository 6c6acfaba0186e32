#ifndef TARVOLIN_ENGINE_COVER_COVER_SEARCH_OPTIONS_H
#define TARVOLIN_ENGINE_COVER_COVER_SEARCH_OPTIONS_H

#include <cstdint>

// The tuning of the exact search (its steps are listed in
// cover_search_internal.h), and the options that let a caller tune it
// otherwise. The defaults are the program's own search, whose covers,
// bounds and steps the transcripts hold byte for byte; other values are
// for a caller that wants sizes proven more than the tie rule applied (the
// whole-file minimisation, engine/multi_output/whole_file_search.h).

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
    // For every ascent of the search.
    int ascentStallSteps = kAscentStallSteps;
    // The order of a branch's rows: false, the most live columns first;
    // true, the least reduced cost first, as the latest ascent left the
    // costs (the lower number on ties either way).
    bool branchOnReducedCost = false;
    int64_t probeSliceShare = kProbeSliceShare;
    // Whether the tie pass picks, among the covers of the smallest size,
    // the one of the smallest subset number. Without it the cover is the
    // first of that size the search found (the same on every machine, the
    // search counting steps, not time), and the search ends once the size
    // is proven.
    bool applyTieRule = true;
};

#endif
