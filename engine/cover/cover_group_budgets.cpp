// The search with a budget of its own for each group of columns that share
// no row (CoverSearchOptions::budgetPerGroup says how the budget is shared
// out). The whole problem is reduced and split as the search itself does
// it, and each group becomes a problem of its own, searched by a search of
// its own: the group's live rows and live columns, each numbered in
// ascending order of their numbers in the whole problem, so that the
// search's order (and its tie rule) within the group is the one it has in
// the whole.
#include <algorithm>
#include <memory>

#include "containers/array_table.h"
#include "containers/new_array.h"
#include "engine/cover/cover_search_internal.h"

namespace {

// A group, and what the rounds found for it.
struct GroupResult {
    int32_t rows = 0;          // its live rows
    int32_t firstColumn = -1;  // its lowest column
    int32_t size = -1;         // rows of the cover kept; -1 before the first round
    int32_t bound = 0;         // the best lower bound proven
    bool cutShort = false;     // the search of the cover kept was cut short
};

class GroupBudgets {
public:
    GroupBudgets(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options)
        : problem_(problem),
          groupOptions_(options),
          budget_(workBudget),
          meter_(workBudget / kFirstRoundShareDivisor, true),
          reductions_(m_, meter_) {
        groupOptions_.budgetPerGroup = false;
    }
    // As SearchGroupsWithBudgets.
    bool Run(CoverAnswer* answer);
    bool ShortOfStorage() const { return shortOfStorage_; }

private:
    // Marks a step that failed for want of storage; false.
    bool Short() {
        shortOfStorage_ = true;
        return false;
    }
    // Steps of Run, each false when it cannot go on: the reductions of the
    // whole (which may not finish within their share), the split, and the
    // rounds.
    bool Reduce();
    bool Split();
    bool MakeGroupProblem(int32_t group, CoverProblem* part);
    // Searches the group with budget; its cover goes into chosen (rows of
    // the whole) when it is the group's first or no larger than the one
    // kept, and either round's bound holds. Adds the steps it spent to
    // spent_.
    bool SolveGroup(int32_t group, int64_t budget, uint8_t* chosen);
    // Round 2: the groups that round 1 left unproven, the fewest rows first,
    // each with an equal share of the budget left.
    bool SolveUnproven(uint8_t* chosen);

    const CoverProblem& problem_;
    CoverSearchOptions groupOptions_;  // each group's search: one budget for it all
    bool withoutLocalSearch_ = false;  // a group's search went without it
    int64_t budget_;                   // steps for the groups' searches
    int64_t spent_ = 0;                // the steps they spent
    bool shortOfStorage_ = false;      // a step failed for want of storage
    WorkMeter meter_;                  // the reductions', limited to their share
    CoverMatrix m_;
    CoverReductions reductions_;
    int32_t groups_ = 0;
    std::unique_ptr<GroupResult[]> results_;  // by group
    // Split: the group of each column and of each row (-1 for one removed
    // or chosen), and the split's queue.
    std::unique_ptr<int32_t[]> groupOfColumn_, groupOfRow_, queue_;
    // MakeGroupProblem: the group's rows in the order of their numbers, and
    // each column's number in its group.
    std::unique_ptr<int32_t[]> partRows_, partColumn_;
    // SolveUnproven: the groups it searches, in turn.
    std::unique_ptr<int32_t[]> order_;
};

bool GroupBudgets::Reduce() {
    if (!m_.Build(problem_, &meter_) || !reductions_.Make()) return Short();
    for (int32_t c = 0; c < m_.ColumnCount(); ++c)
        if (m_.ColumnDegree(c) == 0) return false;
    return reductions_.Reduce(CoverReductions::TieRule::kKeepLowestNumbers) && !meter_.Stopped();
}

// The groups of the reduced whole, each with its rows and its lowest column.
bool GroupBudgets::Split() {
    int32_t rows = m_.RowCount(), columns = m_.ColumnCount();
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&groupOfColumn_, columns);
        t.Add(&queue_, columns);
        t.Add(&partColumn_, columns);
        t.Add(&groupOfRow_, rows);
        t.Add(&partRows_, rows);
    });
    if (!allocated) return Short();
    groups_ = m_.SplitIntoGroups(groupOfColumn_.get(), groupOfRow_.get(), queue_.get());
    if (!AllocateArrays([&](ArrayTable& t) {
            t.Add(&results_, groups_);
            t.Add(&order_, groups_);
        }))
        return Short();
    for (int32_t c = 0; c < columns; ++c) {
        int32_t g = groupOfColumn_[c];
        if (g >= 0 && results_[g].firstColumn < 0) results_[g].firstColumn = c;
    }
    for (int32_t r = 0; r < rows; ++r)
        if (groupOfRow_[r] >= 0) ++results_[groupOfRow_[r]].rows;
    return true;
}

bool GroupBudgets::MakeGroupProblem(int32_t group, CoverProblem* part) {
    int32_t columns = 0, rows = 0;
    int64_t entries = 0;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c)
        if (groupOfColumn_[c] == group) partColumn_[c] = columns++;
    for (int32_t r = 0; r < m_.RowCount(); ++r) {
        if (groupOfRow_[r] != group) continue;
        partRows_[rows++] = r;
        entries += m_.RowDegree(r);
    }
    if (!part->Allocate(rows, columns, entries)) return Short();
    int32_t at = 0;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t c : m_.ColumnsOf(partRows_[i]))
            if (m_.liveColumns.Contains(c)) part->rowColumns[at++] = partColumn_[c];
        part->rowStart[i + 1] = at;
    }
    return true;
}

bool GroupBudgets::SolveGroup(int32_t group, int64_t budget, uint8_t* chosen) {
    CoverProblem problem;
    CoverAnswer part;
    if (!MakeGroupProblem(group, &problem)) return false;
    CoverSearch search(problem, budget, groupOptions_);
    if (!search.Run(&part)) return Short();
    spent_ += part.work;
    withoutLocalSearch_ = withoutLocalSearch_ || part.withoutLocalSearch;
    GroupResult& result = results_[group];
    bool first = result.size < 0;
    if (first || part.size <= result.size) {
        for (int32_t i = 0; i < problem.rowCount; ++i) chosen[partRows_[i]] = part.chosen[i];
        result.size = part.size;
        result.cutShort = part.cutShort;
    }
    if (first || part.lowerBound > result.bound) result.bound = part.lowerBound;
    return true;
}

bool GroupBudgets::SolveUnproven(uint8_t* chosen) {
    int32_t unproven = 0;
    for (int32_t g = 0; g < groups_; ++g)
        if (results_[g].bound < results_[g].size) order_[unproven++] = g;
    std::sort(order_.get(), order_.get() + unproven, [&](int32_t a, int32_t b) {
        const GroupResult &x = results_[a], &y = results_[b];
        return x.rows < y.rows || (x.rows == y.rows && x.firstColumn < y.firstColumn);
    });
    // What a group leaves of its share goes to the groups after it.
    for (int32_t i = 0; i < unproven; ++i) {
        int64_t share = std::max<int64_t>(0, budget_ - spent_) / (unproven - i);
        if (!SolveGroup(order_[i], share, chosen)) return false;
    }
    return true;
}

bool GroupBudgets::Run(CoverAnswer* answer) {
    if (!Reduce()) return false;
    int64_t reductionSteps = meter_.Spent();
    if (!Split()) return false;
    // Only a single group's search keeps a reserve for the local search: it
    // spends its budget alone, whereas the work a group of several leaves
    // or spends shapes the budgets of the groups after it.
    if (groups_ > 1) groupOptions_.localSearchReservePercent = 0;
    std::unique_ptr<uint8_t[]> chosen = NewArray<uint8_t>(m_.RowCount());
    if (!chosen) return Short();
    // Round 1 for every group, round 2 for those it left unproven. A single
    // group gets the whole budget at once: it is searched reduced all the
    // same, so that its search need not repeat the reductions on the whole.
    int64_t first = groups_ > 1 ? budget_ / kFirstRoundShareDivisor / groups_ : budget_;
    for (int32_t g = 0; g < groups_; ++g)
        if (!SolveGroup(g, first, chosen.get())) return false;
    if (groups_ > 1 && !SolveUnproven(chosen.get())) return false;
    answer->chosen = std::move(chosen);
    answer->size = m_.ChosenCount();
    answer->lowerBound = m_.ChosenCount();
    answer->cutShort = false;
    answer->withoutLocalSearch = withoutLocalSearch_;
    answer->work = reductionSteps + spent_;
    for (int32_t i = 0; i < m_.ChosenCount(); ++i) answer->chosen[m_.ChosenAt(i)] = 1;
    for (int32_t g = 0; g < groups_; ++g) {
        answer->size += results_[g].size;
        answer->lowerBound += results_[g].bound;
        answer->cutShort = answer->cutShort || results_[g].cutShort;
    }
    return true;
}

}  // namespace

bool SearchGroupsWithBudgets(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                             CoverAnswer* answer, bool* shortOfStorage) {
    GroupBudgets search(problem, workBudget, options);
    bool searched = search.Run(answer);
    *shortOfStorage = !searched && search.ShortOfStorage();
    return searched;
}
