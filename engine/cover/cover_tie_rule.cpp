// The tie rule of the search: among the covers of the smallest size, the one
// of the smallest subset number, found by deciding the rows from the highest
// down, each left out whenever a cover of that size remains without it.
#include "engine/cover/cover_search_internal.h"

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
            // The question is given a share of what is left; a row it
            // cannot answer in that share is kept.
            int32_t mark = m_.Mark();
            m_.RemoveRow(r);
            meter_.BeginSlice((meter_.Budget() - meter_.Spent()) / kTieRowShareDivisor);
            bool exchanged = heuristic_.ExchangeTwoForTwo(witness_.get(), r);
            bool without = exchanged || RepairNear(r) || Search(CoverReductions::kFromScratch);
            bool ranOut = meter_.EndSlice();
            m_.UndoTo(mark);
            if (!without) {
                tieUndecided_ = tieUndecided_ || ranOut;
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
