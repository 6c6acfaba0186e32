// Groups: after the reductions, a breadth-first walk numbers the groups of
// live columns joined by live rows. A group's problem has its live rows and
// live columns, each numbered in ascending order of their numbers in the
// whole problem, so that the search's order (and its tie rule) within the
// group stays as it was.
#include "engine/multi_output/grouped_cover.h"

#include <algorithm>
#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/cover/cover_matrix.h"
#include "engine/cover/cover_reductions.h"
#include "engine/cover/cover_search.h"
#include "engine/cover/work_meter.h"

namespace {

class GroupedSearch {
public:
    GroupedSearch(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options)
        : problem_(problem),
          options_(options),
          budget_(workBudget),
          meter_(workBudget / kFirstRoundShareDivisor, true),
          reductions_(m_, meter_) {}
    // Fills *answer and returns true; false when the reductions did not
    // finish within their share, the problem has a column no row covers,
    // or storage is short: the search is then left to the whole.
    bool Run(CoverAnswer* answer);

private:
    bool Reduce();
    int32_t NumberGroups();
    bool MakeGroupProblem(int32_t group, CoverProblem* part, int32_t* rowsOfPart);
    // What the rounds found for a group.
    struct GroupResult {
        int32_t size = -1;  // rows of the cover kept; -1 before the first round
        int32_t bound = 0;  // the best lower bound proven
        bool cutShort = false;
    };
    // Searches the group with budget; its cover goes into chosen (rows of
    // the whole) when it is the first or no larger than the one kept. Adds
    // the steps it spent to spent_. False when storage is short.
    bool SolveGroup(int32_t group, int64_t budget, GroupResult* result, uint8_t* chosen);
    // Round 2: the groups that round 1 left unproven, the fewest rows first,
    // each with an equal share of the budget left. False when storage is
    // short.
    bool SolveUnproven(int32_t groups, GroupResult* results, uint8_t* chosen);

    const CoverProblem& problem_;
    const CoverSearchOptions& options_;
    int64_t budget_;
    int64_t spent_ = 0;  // the steps the groups' searches spent
    WorkMeter meter_;
    CoverMatrix m_;
    CoverReductions reductions_;
    std::unique_ptr<int32_t[]> groupOfColumn_;  // -1 for a column removed
    std::unique_ptr<int32_t[]> groupOfRow_;     // -1 for a row removed or chosen
};

bool GroupedSearch::Reduce() {
    if (!m_.Build(problem_, &meter_) || !reductions_.Make()) return false;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c)
        if (m_.ColumnDegree(c) == 0) return false;
    return reductions_.Reduce(CoverReductions::TieRule::kKeepLowestNumbers) && !meter_.Stopped();
}

int32_t GroupedSearch::NumberGroups() {
    std::unique_ptr<int32_t[]> queue = NewArray<int32_t>(m_.ColumnCount());
    groupOfColumn_ = NewArray<int32_t>(m_.ColumnCount());
    groupOfRow_ = NewArray<int32_t>(m_.RowCount());
    if (!queue || !groupOfColumn_ || !groupOfRow_) return -1;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c) groupOfColumn_[c] = -1;
    for (int32_t r = 0; r < m_.RowCount(); ++r) groupOfRow_[r] = -1;
    int32_t groups = 0;
    for (int32_t seed = 0; seed < m_.ColumnCount(); ++seed) {
        if (!m_.liveColumns.Contains(seed) || groupOfColumn_[seed] >= 0) continue;
        int32_t head = 0, tail = 0;
        queue[tail++] = seed;
        groupOfColumn_[seed] = groups;
        while (head < tail) {
            for (int32_t r : m_.RowsOf(queue[head++])) {
                if (!m_.liveRows.Contains(r) || groupOfRow_[r] >= 0) continue;
                groupOfRow_[r] = groups;
                for (int32_t d : m_.ColumnsOf(r)) {
                    if (!m_.liveColumns.Contains(d) || groupOfColumn_[d] >= 0) continue;
                    groupOfColumn_[d] = groups;
                    queue[tail++] = d;
                }
            }
        }
        ++groups;
    }
    return groups;
}

bool GroupedSearch::MakeGroupProblem(int32_t group, CoverProblem* part, int32_t* rowsOfPart) {
    std::unique_ptr<int32_t[]> local = NewArray<int32_t>(m_.ColumnCount());
    if (!local) return false;
    int32_t columns = 0, rows = 0;
    int64_t entries = 0;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c)
        if (groupOfColumn_[c] == group) local[c] = columns++;
    for (int32_t r = 0; r < m_.RowCount(); ++r) {
        if (groupOfRow_[r] != group) continue;
        rowsOfPart[rows++] = r;
        entries += m_.RowDegree(r);
    }
    if (!part->Allocate(rows, columns, entries)) return false;
    int32_t at = 0;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t c : m_.ColumnsOf(rowsOfPart[i]))
            if (m_.liveColumns.Contains(c)) part->rowColumns[at++] = local[c];
        part->rowStart[i + 1] = at;
    }
    return true;
}

bool GroupedSearch::SolveGroup(int32_t group, int64_t budget, GroupResult* result, uint8_t* chosen) {
    CoverProblem problem;
    CoverAnswer part;
    std::unique_ptr<int32_t[]> rowsOfPart = NewArray<int32_t>(m_.RowCount());
    if (!rowsOfPart || !MakeGroupProblem(group, &problem, rowsOfPart.get()) ||
        !SelectMinimumCover(problem, budget, options_, &part))
        return false;
    spent_ += part.work;
    // A later round's cover replaces an earlier one unless it is larger;
    // either round's bound holds.
    bool first = result->size < 0;
    if (first || part.size <= result->size) {
        for (int32_t i = 0; i < problem.rowCount; ++i) chosen[rowsOfPart[i]] = part.chosen[i];
        result->size = part.size;
        result->cutShort = part.cutShort;
    }
    if (first || part.lowerBound > result->bound) result->bound = part.lowerBound;
    return true;
}

bool GroupedSearch::SolveUnproven(int32_t groups, GroupResult* results, uint8_t* chosen) {
    std::unique_ptr<int32_t[]> rowsOf = NewArray<int32_t>(groups), order = NewArray<int32_t>(groups);
    if (!rowsOf || !order) return false;
    int32_t unproven = 0;
    for (int32_t g = 0; g < groups; ++g) {
        rowsOf[g] = 0;
        if (results[g].bound < results[g].size) order[unproven++] = g;
    }
    for (int32_t r = 0; r < m_.RowCount(); ++r)
        if (groupOfRow_[r] >= 0) ++rowsOf[groupOfRow_[r]];
    std::sort(order.get(), order.get() + unproven, [&](int32_t a, int32_t b) {
        return rowsOf[a] < rowsOf[b] || (rowsOf[a] == rowsOf[b] && a < b);
    });
    // What a group leaves of its share goes to the groups after it.
    for (int32_t i = 0; i < unproven; ++i) {
        int64_t share = std::max<int64_t>(0, budget_ - spent_) / (unproven - i);
        if (!SolveGroup(order[i], share, &results[order[i]], chosen)) return false;
    }
    return true;
}

bool GroupedSearch::Run(CoverAnswer* answer) {
    if (!Reduce()) return false;
    int32_t groups = NumberGroups();
    if (groups < 0) return false;
    std::unique_ptr<uint8_t[]> chosen = NewArray<uint8_t>(m_.RowCount());
    std::unique_ptr<GroupResult[]> results(new (std::nothrow) GroupResult[groups > 0 ? groups : 1]);
    if (!chosen || !results) return false;
    // Round 1 for every group, round 2 for those it left unproven. A single
    // group gets the whole budget at once: it is searched reduced all the
    // same, so that the search need not repeat the reductions on the whole.
    int64_t first = groups > 1 ? budget_ / kFirstRoundShareDivisor / groups : budget_;
    for (int32_t g = 0; g < groups; ++g)
        if (!SolveGroup(g, first, &results[g], chosen.get())) return false;
    if (groups > 1 && !SolveUnproven(groups, results.get(), chosen.get())) return false;
    answer->chosen = std::move(chosen);
    answer->size = m_.ChosenCount();
    answer->lowerBound = m_.ChosenCount();
    answer->cutShort = false;
    answer->work = meter_.Spent() + spent_;
    for (int32_t i = 0; i < m_.ChosenCount(); ++i) answer->chosen[m_.ChosenAt(i)] = 1;
    for (int32_t g = 0; g < groups; ++g) {
        answer->size += results[g].size;
        answer->lowerBound += results[g].bound;
        answer->cutShort = answer->cutShort || results[g].cutShort;
    }
    return true;
}

}  // namespace

int SelectCoverByGroups(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                        CoverAnswer* answer) {
    {
        // The split's storage goes before the whole is searched.
        GroupedSearch split(problem, workBudget, options);
        if (split.Run(answer)) return 1;
    }
    return SelectMinimumCover(problem, workBudget, options, answer);
}
