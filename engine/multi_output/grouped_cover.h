#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_GROUPED_COVER_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_GROUPED_COVER_H

#include <cstdint>

#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_search_options.h"

// Share of the budget that every group gets first (1 / divisor of the
// budget, split equally among the groups): most groups are small and are
// solved within it; what is left goes to the groups whose size it left
// unproven.
constexpr int64_t kFirstRoundShareDivisor = 4;

// The exact search (SelectMinimumCover, tuned by options) with a budget of
// its own for each group of columns that share no row. The search splits a
// problem into such groups itself, after the reductions that keep the
// smallest subset number, but with one budget for all of them: the tie
// pass of a large group, which runs for as long as the budget lasts
// whenever it cannot finish, then leaves nothing for the proof of the next.
// Here the same reductions split the problem first, and each group is
// searched on its own: in a first round with an equal share of a
// kFirstRoundShareDivisor-th of workBudget, and the groups whose size that
// left unproven again, the fewest rows first, each with an equal share of
// the budget left (so that what a small group does not spend goes to the
// larger ones after it; a single group gets all of it at once). The
// reductions have a first-round share of their own; when they need more, or
// the split runs short of storage, the whole problem is searched as it is
// (the plain way, with the same answer whenever the searches finish). The
// work in all stays within 1.25 workBudget, or 2.25 when the split ran short
// of storage.
//
// When every group's search finishes, the answer is the search's own (the
// fewest rows, among those the one the options' tie rule gives: the
// reductions keep the smallest subset number, and the groups add up); when
// one is cut short, the answer is a valid cover, cutShort is set, and
// lowerBound is the rows the reductions chose plus the groups' proven
// bounds. Contract as SelectMinimumCover: fills *answer and returns 1, or
// returns 0 when storage is short.
int SelectCoverByGroups(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                        CoverAnswer* answer);

#endif
