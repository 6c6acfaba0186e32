#include "engine/cover/cover_heuristic.h"

#include <algorithm>
#include <memory>

#include "containers/array_table.h"

namespace {

// Heap keys: the row's live degree above its number reversed, so that the
// greatest key is the row of most columns and, among those, the lowest
// number.
int64_t KeyOf(const CoverMatrix& m, int32_t r) { return (static_cast<int64_t>(m.RowDegree(r)) << 32) | (0x7FFFFFFF - r); }
int32_t RowOfKey(int64_t key) { return 0x7FFFFFFF - static_cast<int32_t>(key & 0xFFFFFFFF); }

// Chooses rows greedily until every live column is covered; the matrix is
// restored. Returns false when the rows run out first.
bool ChooseGreedily(CoverMatrix& m, WorkMeter& meter, int64_t* heap, uint8_t* into) {
    int32_t mark = m.Mark();
    // A lazy max-heap (the standard one serves: degrees only fall while rows
    // are chosen): a popped row whose degree has dropped since it was pushed
    // goes back with its present degree, so the first key popped that is
    // still its row's is the greatest.
    int64_t* heapEnd = heap;
    for (int32_t r = 0; r < m.RowCount(); ++r) {
        if (!m.liveRows.Contains(r) || m.RowDegree(r) == 0) continue;
        *heapEnd++ = KeyOf(m, r);
        std::push_heap(heap, heapEnd);
    }
    while (m.liveColumns.Size() > 0 && heapEnd != heap) {
        std::pop_heap(heap, heapEnd);
        int64_t key = *--heapEnd;
        int32_t r = RowOfKey(key);
        if (!m.liveRows.Contains(r) || m.RowDegree(r) == 0) continue;
        if (KeyOf(m, r) != key) {
            *heapEnd++ = KeyOf(m, r);
            std::push_heap(heap, heapEnd);
            continue;
        }
        into[r] = 1;
        m.ChooseRow(r);
    }
    bool complete = m.liveColumns.Size() == 0;
    meter.Spend(m.RowCount());
    m.UndoTo(mark);
    return complete;
}

// Drops the rows of the cover whose every live column another row of it
// covers too, highest row first. Returns the size left. coverCount must be
// zero for every live column.
int32_t DropRedundantRows(const CoverMatrix& m, int32_t* coverCount, uint8_t* into) {
    int32_t size = 0;
    for (int32_t r = 0; r < m.RowCount(); ++r) {
        if (!into[r]) continue;
        ++size;
        for (int32_t c : m.ColumnsOf(r)) coverCount[c] += m.liveColumns.Contains(c);
    }
    for (int32_t r = m.RowCount() - 1; r >= 0; --r) {
        if (!into[r]) continue;
        bool needed = false;
        for (int32_t c : m.ColumnsOf(r)) {
            needed = m.liveColumns.Contains(c) && coverCount[c] == 1;
            if (needed) break;
        }
        if (needed) continue;
        into[r] = 0;
        --size;
        for (int32_t c : m.ColumnsOf(r)) coverCount[c] -= m.liveColumns.Contains(c);
    }
    return size;
}

}  // namespace

int32_t GreedyCover(CoverMatrix& m, WorkMeter& meter, uint8_t* into) {
    for (int32_t r = 0; r < m.RowCount(); ++r) into[r] = 0;
    std::unique_ptr<int64_t[]> heap;
    std::unique_ptr<int32_t[]> coverCount;
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&heap, m.RowCount());
        t.Add(&coverCount, m.ColumnCount());
    });
    if (!allocated || !ChooseGreedily(m, meter, heap.get(), into)) return -1;
    return DropRedundantRows(m, coverCount.get(), into);
}

bool LagrangianGreedy::Make() {
    int32_t rows = m_.RowCount(), columns = m_.ColumnCount();
    return AllocateArrays([&](ArrayTable& t) {
        heap_.AddTo(t, rows);
        t.Add(&gain_, rows);
        t.Add(&cost_, rows);
        t.Add(&coverCount_, columns);
        t.Add(&covered_, columns);
        t.Add(&dropped_, rows);
        t.Add(&need_, columns);
        t.Add(&coverSum_, columns);
        needColumns_.AddTo(t, columns);
        incomingColumns_.AddTo(t, columns);
        rowMarks_.AddTo(t, rows);
    });
}

double LagrangianGreedy::Score(int32_t r) const {
    return cost_[r] > 0 ? cost_[r] / gain_[r] : cost_[r] * gain_[r];
}

int32_t LagrangianGreedy::Run(const double* u, uint8_t* into) {
    const LiveSet& rows = m_.liveRows;
    const LiveSet& columns = m_.liveColumns;
    for (int32_t r = 0; r < m_.RowCount(); ++r) into[r] = 0;
    for (int32_t i = 0; i < columns.Size(); ++i) covered_[columns.At(i)] = 0;
    heap_.Clear();
    int64_t entries = 0;
    for (int32_t i = 0; i < rows.Size(); ++i) {
        int32_t r = rows.At(i);
        double cost = 1.0;
        for (int32_t c : m_.ColumnsOf(r))
            if (columns.Contains(c)) cost -= u[c];
        entries += m_.ColumnsOf(r).Size();
        cost_[r] = cost;
        gain_[r] = m_.RowDegree(r);
        if (gain_[r] > 0) heap_.Set(r, Score(r));
    }
    int32_t uncovered = columns.Size();
    while (uncovered > 0 && heap_.Size() > 0) {
        // The first row by score, then row number.
        int32_t r = heap_.Top();
        heap_.Remove(r);
        into[r] = 1;
        for (int32_t c : m_.ColumnsOf(r)) {
            if (!columns.Contains(c) || covered_[c]) continue;
            covered_[c] = 1;
            --uncovered;
            for (int32_t other : m_.RowsOf(c)) {
                if (other == r || into[other] || !rows.Contains(other)) continue;
                --gain_[other];
                cost_[other] += u[c];
                if (gain_[other] > 0)
                    heap_.Set(other, Score(other));
                else
                    heap_.Remove(other);
            }
            entries += m_.RowsOf(c).Size();
        }
    }
    meter_.Spend(entries + heap_.Steps());
    if (uncovered > 0) return -1;
    for (int32_t i = 0; i < columns.Size(); ++i) coverCount_[columns.At(i)] = 0;
    return DropRedundantRows(m_, coverCount_.get(), into);
}

int64_t LagrangianGreedy::CountCover(const uint8_t* cover) {
    const LiveSet& columns = m_.liveColumns;
    for (int32_t i = 0; i < columns.Size(); ++i) {
        coverCount_[columns.At(i)] = 0;
        coverSum_[columns.At(i)] = 0;
    }
    int64_t entries = 0;
    for (int32_t i = 0; i < m_.liveRows.Size(); ++i) {
        int32_t r = m_.liveRows.At(i);
        if (!cover[r]) continue;
        for (int32_t c : m_.ColumnsOf(r)) {
            int32_t live = columns.Contains(c);
            coverCount_[c] += live;
            coverSum_[c] += static_cast<uint32_t>(live) * static_cast<uint32_t>(r);
        }
        entries += m_.ColumnsOf(r).Size();
    }
    return entries;
}

// A row w of the cover can go once x is added only if x covers every live
// column that w alone covers; those columns differ from row to row, and each
// row has one, the cover having no redundant row. So x is worth the full
// test only when two rows of the cover have all their columns of one cover
// in x: the rows that alone cover a column of x are tested for that.
bool LagrangianGreedy::MayLetTwoGo(int32_t x, int64_t* work) {
    const LiveSet& columns = m_.liveColumns;
    *work += 2 * m_.ColumnsOf(x).Size();
    incomingColumns_.Begin();
    for (int32_t c : m_.ColumnsOf(x)) incomingColumns_.Mark(c);
    rowMarks_.Begin();
    int32_t owners = 0;
    for (int32_t c : m_.ColumnsOf(x)) {
        if (!columns.Contains(c) || coverCount_[c] != 1) continue;
        int32_t owner = static_cast<int32_t>(coverSum_[c]);
        if (rowMarks_.IsMarked(owner)) continue;
        rowMarks_.Mark(owner);
        *work += m_.ColumnsOf(owner).Size();
        bool covered = true;
        for (int32_t d : m_.ColumnsOf(owner)) {
            covered = !columns.Contains(d) || coverCount_[d] != 1 || incomingColumns_.IsMarked(d);
            if (!covered) break;
        }
        if (covered && ++owners == 2) return true;
    }
    return false;
}

int32_t LagrangianGreedy::AddOneDropTwo(uint8_t* cover, int32_t size) {
    const LiveSet& rows = m_.liveRows;
    const LiveSet& columns = m_.liveColumns;
    CountCover(cover);
    auto redundant = [&](int32_t w) {
        for (int32_t c : m_.ColumnsOf(w))
            if (columns.Contains(c) && coverCount_[c] < 2) return false;
        return true;
    };
    auto adjust = [&](int32_t r, int32_t delta) {
        for (int32_t c : m_.ColumnsOf(r)) {
            int32_t live = columns.Contains(c) ? delta : 0;
            coverCount_[c] += live;
            coverSum_[c] += static_cast<uint32_t>(live) * static_cast<uint32_t>(r);
        }
    };
    int64_t work = 0;
    for (bool improved = true; improved;) {
        improved = false;
        for (int32_t x = 0; x < m_.RowCount(); ++x) {
            if (cover[x] || !rows.Contains(x) || m_.RowDegree(x) == 0) continue;
            if (!MayLetTwoGo(x, &work)) continue;
            adjust(x, +1);
            cover[x] = 1;
            int32_t dropped = 0;
            for (int32_t c : m_.ColumnsOf(x)) {
                if (!columns.Contains(c)) continue;
                for (int32_t w : m_.RowsOf(c)) {
                    work += m_.ColumnsOf(w).Size();
                    if (w == x || !cover[w] || !redundant(w)) continue;
                    cover[w] = 0;
                    adjust(w, -1);
                    dropped_[dropped++] = w;
                }
            }
            if (dropped >= 2) {
                size += 1 - dropped;
                improved = true;
                continue;
            }
            // Not worth it: undo.
            for (int32_t i = 0; i < dropped; ++i) {
                cover[dropped_[i]] = 1;
                adjust(dropped_[i], +1);
            }
            cover[x] = 0;
            adjust(x, -1);
        }
    }
    meter_.Spend(work);
    return size;
}

bool LagrangianGreedy::ExchangeTwoForTwo(uint8_t* cover, int32_t out) {
    const LiveSet& rows = m_.liveRows;
    const LiveSet& columns = m_.liveColumns;
    // The columns out leaves uncovered (it is no longer live).
    int64_t work = CountCover(cover);
    int32_t lost = 0;
    for (int32_t c : m_.ColumnsOf(out))
        if (columns.Contains(c) && coverCount_[c] == 0) need_[lost++] = c;
    // Nothing lost: a smaller cover, which is for the search to find.
    bool found = false;
    for (int32_t i = 0; i < rows.Size() && lost > 0 && !found; ++i) {
        int32_t partner = rows.At(i);
        if (!cover[partner]) continue;
        int32_t needCount = lost;
        for (int32_t c : m_.ColumnsOf(partner))
            if (columns.Contains(c) && coverCount_[c] == 1) need_[needCount++] = c;
        needColumns_.Begin();
        for (int32_t k = 0; k < needCount; ++k) needColumns_.Mark(need_[k]);
        work += m_.ColumnsOf(partner).Size() + needCount;
        int32_t first = -1, second = -1;
        found = FindIncomingPair(cover, needCount, &first, &second, &work);
        if (!found) continue;
        cover[out] = 0;
        cover[partner] = 0;
        cover[first] = 1;
        cover[second] = 1;
    }
    meter_.Spend(work);
    return found;
}

bool LagrangianGreedy::FindIncomingPair(const uint8_t* cover, int32_t needCount, int32_t* first, int32_t* second,
                                        int64_t* work) {
    // The first row coming in covers the first lost column; the second
    // covers whatever it leaves. Rows of the cover would make it smaller.
    for (int32_t candidate : m_.RowsOf(need_[0])) {
        if (cover[candidate] || !m_.liveRows.Contains(candidate)) continue;
        int32_t partner = SecondIncoming(cover, candidate, needCount, work);
        if (partner < 0) continue;
        *first = candidate;
        *second = partner;
        return true;
    }
    return false;
}

int32_t LagrangianGreedy::SecondIncoming(const uint8_t* cover, int32_t first, int32_t needCount, int64_t* work) {
    incomingColumns_.Begin();
    for (int32_t c : m_.ColumnsOf(first)) incomingColumns_.Mark(c);
    int32_t rest = -1, nextRest = -1, restCount = 0;
    for (int32_t k = 0; k < needCount; ++k) {
        if (incomingColumns_.IsMarked(need_[k])) continue;
        if (rest < 0)
            rest = need_[k];
        else if (nextRest < 0)
            nextRest = need_[k];
        ++restCount;
    }
    *work += m_.ColumnsOf(first).Size() + needCount;
    if (rest < 0) return -1;
    // The second row must cover every column left: when two or more are
    // left, only the rows of the first that also cover the second (marked)
    // are counted out.
    if (nextRest >= 0) {
        rowMarks_.Begin();
        for (int32_t r : m_.RowsOf(nextRest)) rowMarks_.Mark(r);
    }
    for (int32_t second : m_.RowsOf(rest)) {
        if (cover[second] || second == first || !m_.liveRows.Contains(second)) continue;
        // Charged as the count below, whether or not it is made.
        *work += m_.ColumnsOf(second).Size();
        if (nextRest >= 0 && !rowMarks_.IsMarked(second)) continue;
        int32_t covered = 0;
        for (int32_t c : m_.ColumnsOf(second)) covered += needColumns_.IsMarked(c) && !incomingColumns_.IsMarked(c);
        if (covered >= restCount) return second;
    }
    return -1;
}
