// The exact search for a smallest cover, in these steps:
//
//  1. Reduce the whole problem with the reductions that keep the cover of
//     the smallest subset number, and split what is left into groups of
//     columns that share no row. Each group is solved on its own while the
//     others are set aside: sizes add up, and so do subset numbers over
//     disjoint rows.
//  2. For each group: a greedy cover, then the Lagrangian heuristic on the
//     multipliers of the floor's bound (with its local search), bound the
//     smallest size from above, the bounds of CoverBounds from below (the
//     floor). Each size from the floor up is probed with a slice of the
//     budget. When a size is still open, dives from the best cover look for
//     smaller ones, and then branch and bound improves the best cover until
//     it reaches the floor or the tree is exhausted. The floor reached is
//     the group's proven lower bound.
//  3. The tie rule: the rows of the group are decided from the highest
//     down, each left out whenever a cover of the smallest size remains
//     without it: one found by exchanging it and another row of the present
//     cover for two rows outside, by a search that keeps the cover's rows
//     far from it, or else by a search of the whole. These searches mostly
//     succeed, so each first tries the Lagrangian heuristic on the
//     multipliers of its bound, then a dive that fixes the best part of the
//     heuristic's cover and tries again, before it branches.
#include "engine/cover/cover_search.h"

#include <algorithm>

#include "containers/array_table.h"
#include "engine/cover/cover_bounds.h"
#include "engine/cover/cover_heuristic.h"
#include "engine/cover/cover_matrix.h"
#include "engine/cover/cover_reductions.h"

namespace {

// Steps of Lagrangian ascent: for the floor of a group, where one good bound
// saves most; at the first two levels of the tree; and deeper, where nodes
// are many and a rough bound is enough.
constexpr int kFloorLagrangianSteps = 1000;
constexpr int kShallowLagrangianSteps = 300;
constexpr int kDeepLagrangianSteps = 40;
// The levels of the tree that get kShallowLagrangianSteps.
constexpr int32_t kShallowDepth = 1;
// Each probe of one size gets at most this share of the budget, so that a
// hard size does not use up the time the next sizes would need.
constexpr int64_t kProbeSliceShare = 8;
// A dive fixes this share (1 / divisor) of the heuristic cover's rows, those
// of least reduced cost, in each round. On 9sym a third was the best: with a
// quarter or a half its search took 10 to 20% longer.
constexpr int32_t kDiveFixShareDivisor = 3;
// The tie pass repairs a cover near the row it leaves out with at most this
// share (1 / divisor) of the cover's undecided rows set free: past that, a
// search of the whole is about as cheap.
constexpr int32_t kRepairShareDivisor = 2;

class CoverSearch {
public:
    CoverSearch(const CoverProblem& problem, int64_t workBudget)
        : problem_(problem),
          meter_(workBudget, problem.rowCount > kAlwaysExactRows),
          reductions_(m_, meter_),
          bounds_(m_, meter_),
          heuristic_(m_, meter_) {}
    // Fills the answer; false when storage is short.
    bool Run(CoverAnswer* answer);

private:
    // Steps of Run.
    bool Make(CoverAnswer* answer);
    int32_t SplitIntoGroups();
    void SetApartAllBut(int32_t group);
    bool SolveGroup(uint8_t* answer, int32_t* lowerBound);
    // Steps of SolveGroup.
    void FindFloor();
    void DiveFromTheBest();
    void ProbeSizesFromFloor();
    void ImproveBest();
    bool ApplyTieRule(uint8_t* answer);
    bool RepairNear(int32_t out);

    // Branch and bound over the live part of the matrix for covers of at
    // most Limit() rows in all. It has two goals, which differ only in the
    // limit and in whether it stops at the first cover:
    //  - proving (improving_ false): is there a cover within limit_ rows?
    //    It stops at the first one found;
    //  - improving (improving_ true): every cover found becomes the best and
    //    the limit drops to one row fewer, until it is below the floor.
    // Every cover found is kept in best_ with bestSize_. Returns true when
    // one was found; the matrix is restored either way. reducedAt is the
    // trail mark where the parent node was fully reduced, or
    // CoverReductions::kFromScratch.
    bool Search(int32_t reducedAt);
    int32_t Limit() const { return improving_ ? bestSize_ - 1 : limit_; }
    int32_t BranchColumn() const;
    int32_t BestRowOf(int32_t c) const;
    void KeepChosenAsBest();
    bool TryHeuristic(int32_t limit);
    bool DiveByHeuristic(int32_t limit);

    const CoverProblem& problem_;
    WorkMeter meter_;
    CoverMatrix m_;
    CoverReductions reductions_;
    CoverBounds bounds_;
    LagrangianGreedy heuristic_;

    // Search state of the present group.
    std::unique_ptr<uint8_t[]> best_;  // the best cover found, one flag per row
    int32_t bestSize_ = 0;             // its size, the rows chosen before included
    int32_t floor_ = 0;                // no cover has fewer rows
    bool improving_ = false;           // the goal of Search
    int32_t limit_ = 0;                // the proving goal's limit
    int32_t depth_ = 0;                // nesting of Search
    // ApplyTieRule is running: most of its searches find a cover, so each
    // tries the heuristic on its bound's multipliers, and a dive after it,
    // once: at its first node whose bound neither rules it out nor excludes
    // rows (heuristicTried_ says whether the present search did).
    bool tiePass_ = false;
    bool heuristicTried_ = false;
    // SolveGroup: the group's undecided rows, highest first.
    std::unique_ptr<int32_t[]> open_;
    int32_t openCount_ = 0;
    // ApplyTieRule: the cover being narrowed down.
    std::unique_ptr<uint8_t[]> witness_;
    // RepairNear: the rows set free, ring by ring, as a list and marks, and
    // the columns of the newest ring.
    std::unique_ptr<int32_t[]> freeRows_;
    StampMarks isFree_, ringColumns_;
    // TryHeuristic: the cover the heuristic found.
    std::unique_ptr<uint8_t[]> trial_;
    // DiveByHeuristic: the live rows it follows, least reduced cost first.
    std::unique_ptr<int32_t[]> diveRows_;
    // Run, SplitIntoGroups, SetApartAllBut: the group of each column (-1 for
    // a removed one), and the breadth-first queue of columns.
    std::unique_ptr<int32_t[]> groupOf_;
    std::unique_ptr<int32_t[]> queue_;
};

bool CoverSearch::Make(CoverAnswer* answer) {
    int32_t rows = problem_.rowCount, columns = problem_.columnCount;
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&answer->chosen, rows);
        t.Add(&groupOf_, columns);
        t.Add(&best_, rows);
        t.Add(&open_, rows);
        t.Add(&witness_, rows);
        t.Add(&trial_, rows);
        t.Add(&diveRows_, rows);
        t.Add(&queue_, columns);
        t.Add(&freeRows_, rows);
        isFree_.AddTo(t, rows);
        ringColumns_.AddTo(t, columns);
    });
    return allocated && m_.Build(problem_, &meter_) && reductions_.Make() && bounds_.Make() && heuristic_.Make();
}

void CoverSearch::KeepChosenAsBest() {
    for (int32_t r = 0; r < m_.RowCount(); ++r) best_[r] = 0;
    for (int32_t i = 0; i < m_.ChosenCount(); ++i) best_[m_.ChosenAt(i)] = 1;
}

// Runs the Lagrangian heuristic on the live part with the present
// multipliers; a cover of at most limit rows in all becomes the best.
// Returns true when it found one.
bool CoverSearch::TryHeuristic(int32_t limit) {
    int32_t size = heuristic_.Run(bounds_.Multipliers(), trial_.get());
    if (size >= 0) size = heuristic_.AddOneDropTwo(trial_.get(), size);
    if (size < 0 || m_.ChosenCount() + size > limit) return false;
    KeepChosenAsBest();
    for (int32_t r = 0; r < m_.RowCount(); ++r)
        if (trial_[r]) best_[r] = 1;
    bestSize_ = m_.ChosenCount() + size;
    return true;
}

// Dives after the rows marked in trial_: the heuristic's cover of the live
// part, just found too large, or the best cover's live rows (which need not
// cover the live part: a dominated row of it may have gone). In rounds,
// chooses the kDiveFixShareDivisor-th of the marked live rows of least
// reduced cost (at least one), reduces and bounds what is left, and tries
// the heuristic on it again. Stops when a cover of at most limit rows in
// all is found (it becomes the best) or the bound rules one out. The
// matrix is restored. Returns true when it found one.
bool CoverSearch::DiveByHeuristic(int32_t limit) {
    int32_t mark = m_.Mark();
    int32_t reducedAt = m_.Mark();
    int32_t* rows = diveRows_.get();
    bool found = false;
    while (!found && !meter_.Stopped()) {
        int32_t count = 0;
        for (int32_t i = 0; i < m_.liveRows.Size(); ++i)
            if (trial_[m_.liveRows.At(i)]) rows[count++] = m_.liveRows.At(i);
        if (count == 0) break;
        std::sort(rows, rows + count, [&](int32_t a, int32_t b) {
            double costA = bounds_.ReducedCost(a), costB = bounds_.ReducedCost(b);
            return costA < costB || (costA == costB && a < b);
        });
        int32_t fixed = std::max<int32_t>(1, count / kDiveFixShareDivisor);
        for (int32_t k = 0; k < fixed; ++k) m_.ChooseRow(rows[k]);
        // Reduce and bound until the bound neither rules the dive out nor
        // excludes more rows.
        CoverBounds::Verdict verdict = CoverBounds::Verdict::kReduceAgain;
        while (verdict != CoverBounds::Verdict::kBranch) {
            if (!reductions_.Reduce(CoverReductions::TieRule::kAnySmallest, reducedAt) || meter_.Stopped() ||
                m_.ChosenCount() > limit) {
                verdict = CoverBounds::Verdict::kHopeless;
                break;
            }
            reducedAt = m_.Mark();
            if (m_.liveColumns.Size() == 0) break;
            int32_t needed = 0;
            verdict = bounds_.Bound(limit - m_.ChosenCount(), kDeepLagrangianSteps, &needed);
            if (verdict == CoverBounds::Verdict::kHopeless) break;
        }
        if (verdict == CoverBounds::Verdict::kHopeless) break;
        if (m_.liveColumns.Size() == 0) {
            bestSize_ = m_.ChosenCount();
            KeepChosenAsBest();
            found = true;
        } else {
            found = TryHeuristic(limit);
        }
    }
    m_.UndoTo(mark);
    return found;
}

// The live column of fewest rows (the lowest number on ties).
int32_t CoverSearch::BranchColumn() const {
    int32_t best = -1;
    for (int32_t i = 0; i < m_.liveColumns.Size(); ++i) {
        int32_t c = m_.liveColumns.At(i);
        if (best < 0 || m_.ColumnDegree(c) < m_.ColumnDegree(best) ||
            (m_.ColumnDegree(c) == m_.ColumnDegree(best) && c < best))
            best = c;
    }
    return best;
}

// The live row of column c that covers the most live columns (the first in
// row order on ties), or -1.
int32_t CoverSearch::BestRowOf(int32_t c) const {
    int32_t best = -1;
    for (int32_t r : m_.RowsOf(c)) {
        if (!m_.liveRows.Contains(r)) continue;
        if (best < 0 || m_.RowDegree(r) > m_.RowDegree(best)) best = r;
    }
    return best;
}

bool CoverSearch::Search(int32_t reducedAt) {
    if (meter_.Stopped()) return false;
    int32_t mark = m_.Mark();
    ++depth_;
    if (depth_ == 1) heuristicTried_ = false;
    bool found = false;
    int32_t needed = 0;
    // The trail mark right after the bound excluded rows, or -1.
    int32_t excludedAt = -1;
    for (;;) {
        if (!reductions_.Reduce(CoverReductions::TieRule::kAnySmallest, reducedAt) || meter_.Stopped() ||
            m_.ChosenCount() > Limit())
            break;
        bool boundStands = m_.Mark() == excludedAt;
        reducedAt = m_.Mark();
        if (m_.liveColumns.Size() == 0) {
            bestSize_ = m_.ChosenCount();
            KeepChosenAsBest();
            found = true;
            break;
        }
        if (!boundStands) {
            int steps = depth_ <= kShallowDepth ? kShallowLagrangianSteps : kDeepLagrangianSteps;
            CoverBounds::Verdict verdict = bounds_.Bound(Limit() - m_.ChosenCount(), steps, &needed);
            if (verdict == CoverBounds::Verdict::kHopeless) break;
            if (verdict == CoverBounds::Verdict::kReduceAgain) continue;
            if (verdict == CoverBounds::Verdict::kExcludedByBound) {
                excludedAt = m_.Mark();
                continue;
            }
            if (tiePass_ && !heuristicTried_) {
                heuristicTried_ = true;
                if (TryHeuristic(Limit()) || DiveByHeuristic(Limit())) {
                    found = true;
                    break;
                }
            }
        }
        // Branch on the column of fewest rows: each of its rows in turn, the
        // later branches doing without the earlier rows.
        int32_t c = BranchColumn();
        for (int32_t r = BestRowOf(c); r >= 0; r = BestRowOf(c)) {
            if (m_.ChosenCount() + needed > Limit() || Limit() < floor_ || meter_.Stopped()) break;
            if (found && !improving_) break;
            int32_t branch = m_.Mark();
            m_.ChooseRow(r);
            if (Search(reducedAt)) found = true;
            m_.UndoTo(branch);
            m_.RemoveRow(r);
        }
        break;
    }
    m_.UndoTo(mark);
    --depth_;
    return found;
}

void CoverSearch::FindFloor() {
    if (!reductions_.Reduce()) {
        floor_ = 0;
        return;
    }
    int32_t chosen = m_.ChosenCount();
    floor_ = chosen + bounds_.IndependentColumns();
    // The Lagrangian bound, when that is higher; then the heuristic tries
    // the multipliers reached for a smaller cover than the greedy one.
    double lagrangian = bounds_.Lagrangian(bestSize_ - chosen - 1, kFloorLagrangianSteps);
    int32_t rounded = chosen + CoverBounds::RoundUp(lagrangian);
    if (lagrangian > 0 && rounded > floor_) floor_ = rounded;
    TryHeuristic(bestSize_ - 1);
}

// Dives from the best cover for a smaller one, on the group reduced again,
// while they find one: each starts from the new best, its reduced costs
// first refreshed. Stops at a dive that finds none, at the floor, or when
// the meter stops; the matrix is restored.
void CoverSearch::DiveFromTheBest() {
    int32_t mark = m_.Mark();
    bool reduced = reductions_.Reduce();
    while (reduced && floor_ < bestSize_ && !meter_.Stopped()) {
        for (int32_t r = 0; r < m_.RowCount(); ++r) trial_[r] = best_[r] && m_.liveRows.Contains(r);
        bounds_.Lagrangian(bestSize_ - m_.ChosenCount() - 1, kDeepLagrangianSteps);
        if (!DiveByHeuristic(bestSize_ - 1)) break;
    }
    m_.UndoTo(mark);
}

void CoverSearch::ProbeSizesFromFloor() {
    while (floor_ < bestSize_ && !meter_.Stopped()) {
        meter_.BeginSlice(meter_.Budget() / kProbeSliceShare);
        improving_ = false;
        limit_ = floor_;
        bool found = Search(CoverReductions::kFromScratch);
        bool ranOut = meter_.EndSlice();
        if (found)
            bestSize_ = floor_;
        else if (!ranOut)
            ++floor_;
        else
            break;
    }
}

void CoverSearch::ImproveBest() {
    improving_ = true;
    Search(CoverReductions::kFromScratch);
}

// Looks for a cover of the smallest size without row out (already removed)
// that keeps most of the witness: the witness rows near out are set free,
// ring by ring (those sharing a column with out, then with those, and so
// on), the other witness rows are chosen, and a search runs on what is
// left. It searches from the second ring on, while the free rows are at
// most a kRepairShareDivisor-th of the witness's undecided rows. Returns
// true with the cover in best_ when one was found.
bool CoverSearch::RepairNear(int32_t out) {
    int32_t undecided = 0;
    for (int32_t i = 0; i < m_.liveRows.Size(); ++i) undecided += witness_[m_.liveRows.At(i)];
    isFree_.Begin();
    isFree_.Mark(out);
    freeRows_[0] = out;
    int32_t freeCount = 1, ringStart = 0;
    for (int32_t ring = 1;; ++ring) {
        int32_t ringEnd = freeCount;
        int64_t work = 0;
        ringColumns_.Begin();
        for (int32_t k = ringStart; k < ringEnd; ++k) {
            for (int32_t c : m_.ColumnsOf(freeRows_[k])) ringColumns_.Mark(c);
            work += m_.ColumnsOf(freeRows_[k]).Size();
        }
        for (int32_t i = 0; i < m_.liveRows.Size(); ++i) {
            int32_t x = m_.liveRows.At(i);
            if (!witness_[x] || isFree_.IsMarked(x)) continue;
            for (int32_t c : m_.ColumnsOf(x)) {
                if (!ringColumns_.IsMarked(c)) continue;
                isFree_.Mark(x);
                freeRows_[freeCount++] = x;
                break;
            }
            work += m_.ColumnsOf(x).Size();
        }
        meter_.Spend(work + m_.liveRows.Size());
        if (freeCount == ringEnd || freeCount * kRepairShareDivisor > undecided || meter_.Stopped()) return false;
        ringStart = ringEnd;
        if (ring < 2) continue;
        int32_t mark = m_.Mark();
        m_.liveRows.ForEachBackward([&](int32_t x) {
            if (witness_[x] && !isFree_.IsMarked(x)) m_.ChooseRow(x);
            return true;
        });
        bool found = Search(CoverReductions::kFromScratch);
        m_.UndoTo(mark);
        if (found) return true;
    }
}

bool CoverSearch::ApplyTieRule(uint8_t* answer) {
    for (int32_t r = 0; r < m_.RowCount(); ++r) witness_[r] = best_[r];
    improving_ = false;
    limit_ = bestSize_;
    tiePass_ = true;
    for (int32_t i = 0; i < openCount_ && !meter_.Stopped(); ++i) {
        int32_t r = open_[i];
        if (witness_[r]) {
            // A cover without r: first by a cheap exchange in the witness,
            // then by a search near r, then by a search of the whole.
            int32_t mark = m_.Mark();
            m_.RemoveRow(r);
            bool exchanged = heuristic_.ExchangeTwoForTwo(witness_.get(), r);
            bool without = exchanged || RepairNear(r) || Search(CoverReductions::kFromScratch);
            m_.UndoTo(mark);
            if (!without) {
                m_.ChooseRow(r);
                continue;
            }
            if (!exchanged)
                for (int32_t k = 0; k < m_.RowCount(); ++k) witness_[k] = best_[k];
        }
        m_.RemoveRow(r);
    }
    tiePass_ = false;
    for (int32_t r = 0; r < m_.RowCount(); ++r)
        if (witness_[r]) answer[r] = 1;
    return true;
}

bool CoverSearch::SolveGroup(uint8_t* answer, int32_t* lowerBound) {
    int32_t start = m_.Mark();
    openCount_ = 0;
    for (int32_t r = m_.RowCount() - 1; r >= 0; --r)
        if (m_.liveRows.Contains(r)) open_[openCount_++] = r;

    int32_t greedy = GreedyCover(m_, meter_, best_.get());
    if (greedy < 0) return false;
    for (int32_t i = 0; i < m_.ChosenCount(); ++i) best_[m_.ChosenAt(i)] = 1;
    bestSize_ = m_.ChosenCount() + greedy;
    FindFloor();
    m_.UndoTo(start);
    ProbeSizesFromFloor();
    if (floor_ < bestSize_) DiveFromTheBest();
    if (floor_ < bestSize_) ImproveBest();
    // The size is proven when the floor reached it or the search ran out of
    // branches before the meter stopped it.
    *lowerBound = floor_ >= bestSize_ || !meter_.Stopped() ? bestSize_ : floor_;
    ApplyTieRule(answer);
    m_.UndoTo(start);
    return true;
}

// Numbers the groups of live columns that share no live row, by a
// breadth-first walk from each column not yet reached. Returns the number of
// groups; groupOf_[c] is -1 for a removed column.
int32_t CoverSearch::SplitIntoGroups() {
    int32_t* groupOf = groupOf_.get();
    for (int32_t c = 0; c < m_.ColumnCount(); ++c) groupOf[c] = -1;
    int32_t groups = 0;
    for (int32_t i = 0; i < m_.liveColumns.Size(); ++i) {
        int32_t seed = m_.liveColumns.At(i);
        if (groupOf[seed] >= 0) continue;
        int32_t head = 0, tail = 0;
        queue_[tail++] = seed;
        groupOf[seed] = groups;
        while (head < tail) {
            int32_t c = queue_[head++];
            for (int32_t r : m_.RowsOf(c)) {
                if (!m_.liveRows.Contains(r)) continue;
                for (int32_t d : m_.ColumnsOf(r)) {
                    if (!m_.liveColumns.Contains(d) || groupOf[d] >= 0) continue;
                    groupOf[d] = groups;
                    queue_[tail++] = d;
                }
                meter_.Spend(m_.ColumnsOf(r).Size());
            }
        }
        ++groups;
    }
    return groups;
}

// Removes every live column of another group, then the rows left empty.
void CoverSearch::SetApartAllBut(int32_t group) {
    m_.liveColumns.ForEachBackward([&](int32_t c) {
        if (groupOf_[c] != group) m_.RemoveColumn(c);
        return true;
    });
    m_.liveRows.ForEachBackward([&](int32_t r) {
        if (m_.RowDegree(r) == 0) m_.RemoveRow(r);
        return true;
    });
}

bool CoverSearch::Run(CoverAnswer* answer) {
    int32_t rows = problem_.rowCount;
    answer->size = 0;
    answer->cutShort = false;
    if (!Make(answer)) {
        answer->chosen.reset();
        return false;
    }
    uint8_t* chosen = answer->chosen.get();
    bool coverable = true;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c) coverable = coverable && m_.ColumnDegree(c) > 0;
    if (coverable) {
        reductions_.Reduce(CoverReductions::TieRule::kKeepLowestNumbers);
        for (int32_t i = 0; i < m_.ChosenCount(); ++i) chosen[m_.ChosenAt(i)] = 1;
        int32_t groups = SplitIntoGroups();
        // Every group's size counts the rows chosen before the groups.
        int32_t before = m_.ChosenCount();
        answer->lowerBound = before;
        for (int32_t g = 0; g < groups; ++g) {
            int32_t mark = m_.Mark();
            if (groups > 1) SetApartAllBut(g);
            int32_t groupBound = 0;
            if (!SolveGroup(chosen, &groupBound)) {
                answer->chosen.reset();
                return false;
            }
            answer->lowerBound += groupBound - before;
            m_.UndoTo(mark);
        }
        m_.UndoTo(0);
        answer->cutShort = meter_.Stopped();
        for (int32_t r = 0; r < rows; ++r) answer->size += chosen[r];
    }
    // No cover at all, or one that needs every row: every row is chosen.
    if (!coverable || answer->size >= rows) {
        for (int32_t r = 0; r < rows; ++r) chosen[r] = 1;
        answer->size = rows;
    }
    if (!coverable || answer->lowerBound > answer->size) answer->lowerBound = answer->size;
    return true;
}

}  // namespace

int SelectMinimumCover(const CoverProblem& problem, int64_t workBudget, CoverAnswer* answer) {
    CoverSearch search(problem, workBudget);
    return search.Run(answer) ? 1 : 0;
}
