// The entry of the exact search: the whole problem searched at once within
// the budget, or, with a budget per group, each group of it with a share of
// its own (cover_group_budgets.cpp), and the whole at once where that
// cannot be had.
#include "engine/cover/cover_search.h"

#include "engine/cover/cover_search_internal.h"

int SelectMinimumCover(const CoverProblem& problem, int64_t workBudget, CoverAnswer* answer) {
    return SelectMinimumCover(problem, workBudget, CoverSearchOptions(), answer);
}

int SelectMinimumCover(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                       CoverAnswer* answer) {
    bool groupsShort = false;
    if (options.budgetPerGroup && SearchGroupsWithBudgets(problem, workBudget, options, answer, &groupsShort)) {
        answer->wholeForShortage = false;
        return 1;
    }
    CoverSearch search(problem, workBudget, options);
    if (!search.Run(answer)) return 0;
    answer->wholeForShortage = groupsShort;
    return 1;
}
