// The dives of the search: from a heuristic cover (or the best one), the
// rows of least reduced cost are fixed a share at a time, and the heuristic
// tries again on what is left, until a small enough cover turns up or the
// bound rules the dive out. With the heuristic's try, the local search
// (cover_local_search.h) from its cover or the best one, and the keeping of
// a cover found as the best, they are the steps that find covers without
// branching: branch and bound calls them at its nodes, and they never call
// back into it.
#include <algorithm>

#include "engine/cover/cover_search_internal.h"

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

bool CoverSearch::SearchLocally(int64_t steps) {
    // The seed: the live part's shape, so that the same problem gets the
    // same draws.
    uint64_t seed = static_cast<uint64_t>(m_.liveRows.Size()) << 32 ^ static_cast<uint64_t>(m_.liveColumns.Size()) << 8 ^
                    static_cast<uint64_t>(m_.ChosenCount());
    int32_t chosen = m_.ChosenCount();
    if (!LocalSearchReady()) return false;
    int32_t size = local_.Improve(trial_.get(), bestSize_ - chosen, floor_ - chosen, steps, seed);
    if (size < 0) return false;
    KeepChosenAsBest();
    for (int32_t i = 0; i < m_.liveRows.Size(); ++i)
        if (trial_[m_.liveRows.At(i)]) best_[m_.liveRows.At(i)] = 1;
    bestSize_ = chosen + size;
    return true;
}

void CoverSearch::SearchLocallyFromTheBest(int64_t steps) {
    int32_t mark = m_.Mark();
    if (reductions_.Reduce()) {
        if (local_.CanContinue()) {
            int32_t chosen = m_.ChosenCount();
            int32_t size = local_.Continue(trial_.get(), bestSize_ - chosen, floor_ - chosen, steps);
            if (size >= 0) {
                KeepChosenAsBest();
                for (int32_t i = 0; i < m_.liveRows.Size(); ++i)
                    if (trial_[m_.liveRows.At(i)]) best_[m_.liveRows.At(i)] = 1;
                bestSize_ = chosen + size;
            }
        } else {
            for (int32_t r = 0; r < m_.RowCount(); ++r) trial_[r] = best_[r] && m_.liveRows.Contains(r);
            meter_.Spend(m_.RowCount());
            SearchLocally(steps);
        }
    }
    m_.UndoTo(mark);
}

// A round of a dive, after its rows are fixed: reduces and bounds until the
// bound neither rules the dive out nor excludes more rows, or nothing is
// left to cover. Returns false when the dive is hopeless (or the meter
// stopped). *reducedAt is the mark where the matrix was last fully reduced.
bool CoverSearch::ReduceAndBoundDive(int32_t limit, int32_t* reducedAt) {
    for (;;) {
        if (!reductions_.Reduce(CoverReductions::TieRule::kAnySmallest, *reducedAt) || meter_.Stopped() ||
            m_.ChosenCount() > limit)
            return false;
        *reducedAt = m_.Mark();
        if (m_.liveColumns.Size() == 0) return true;
        int32_t needed = 0;
        CoverBounds::Verdict verdict = bounds_.Bound(limit - m_.ChosenCount(), kDeepLagrangianSteps, &needed);
        if (verdict == CoverBounds::Verdict::kHopeless) return false;
        if (verdict == CoverBounds::Verdict::kBranch) return true;
    }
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
        if (!ReduceAndBoundDive(limit, &reducedAt)) break;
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
