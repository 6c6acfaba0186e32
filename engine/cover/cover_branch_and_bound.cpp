// Branch and bound over the live part of the cover matrix: each node is
// reduced, then bounded (the independent columns, then the Lagrangian
// bound), and branched on the live column of fewest rows.
#include "engine/cover/cover_search_internal.h"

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

// The live row of column c that covers the most live columns, or with
// options_.branchOnReducedCost the one of least reduced cost (the first in
// row order on ties), or -1.
int32_t CoverSearch::BestRowOf(int32_t c) const {
    int32_t best = -1;
    for (int32_t r : m_.RowsOf(c)) {
        if (!m_.liveRows.Contains(r)) continue;
        if (best < 0 || (options_.branchOnReducedCost ? bounds_.ReducedCost(r) < bounds_.ReducedCost(best)
                                                      : m_.RowDegree(r) > m_.RowDegree(best)))
            best = r;
    }
    return best;
}

// In the tie pass, once per search, at its first node whose bound neither
// rules it out nor excludes rows: the heuristic on the bound's multipliers,
// then a dive after its cover. True when either found a cover within
// Limit() (it is the best now).
bool CoverSearch::TieShortcutFinds() {
    if (!tiePass_ || heuristicTried_) return false;
    heuristicTried_ = true;
    return TryHeuristic(Limit()) || DiveByHeuristic(Limit());
}

// Branches on the column of fewest rows: each of its rows in turn, the
// later branches doing without the earlier rows, while a cover within
// Limit() still needs no more than needed further rows and the goal wants
// more. Returns true when a branch found a cover; the rows it removed are
// for the caller to restore.
bool CoverSearch::Branch(int32_t reducedAt, int32_t needed) {
    bool found = false;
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
    return found;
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
            int steps = depth_ <= options_.shallowDepth ? options_.shallowLagrangianSteps
                                                        : options_.deepLagrangianSteps;
            CoverBounds::Verdict verdict = bounds_.Bound(Limit() - m_.ChosenCount(), steps, &needed);
            if (verdict == CoverBounds::Verdict::kHopeless) break;
            if (verdict == CoverBounds::Verdict::kReduceAgain) continue;
            if (verdict == CoverBounds::Verdict::kExcludedByBound) {
                excludedAt = m_.Mark();
                continue;
            }
            if (TieShortcutFinds()) {
                found = true;
                break;
            }
        }
        found = Branch(reducedAt, needed);
        break;
    }
    m_.UndoTo(mark);
    --depth_;
    return found;
}
