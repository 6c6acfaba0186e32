#include "engine/cover/cover_reductions.h"

#include "containers/array_table.h"

bool CoverReductions::Make() {
    return AllocateArrays([&](ArrayTable& t) {
        rowIsDominatedColumns_.AddTo(t, m_.ColumnCount());
        dominatedByRows_.AddTo(t, m_.RowCount());
        touchedRows_.AddTo(t, m_.RowCount());
        touchedColumns_.AddTo(t, m_.ColumnCount());
    });
}

// Marks the live members of the span (the live columns of a row, or the
// live rows of a column) and returns the one of least degree, the first on
// ties; -1 when none is live.
template <typename Degree>
static int32_t MarkLiveFindPivot(IndexSpan span, const LiveSet& live, StampMarks& marks, Degree degree) {
    marks.Begin();
    int32_t pivot = -1;
    for (int32_t x : span) {
        if (!live.Contains(x)) continue;
        marks.Mark(x);
        if (pivot < 0 || degree(x) < degree(pivot)) pivot = x;
    }
    return pivot;
}

// True when another live row covers every live column of row r and either
// covers more or, covering the same, has the lower number. Under
// kKeepLowestNumbers only a row with a lower number counts.
bool CoverReductions::RowIsDominated(int32_t r, TieRule rule) {
    StampMarks& mine = rowIsDominatedColumns_;
    int32_t pivot = MarkLiveFindPivot(m_.ColumnsOf(r), m_.liveColumns, mine,
                                      [this](int32_t c) { return m_.ColumnDegree(c); });
    meter_.Spend(m_.ColumnsOf(r).Size());
    if (pivot < 0) return false;
    for (int32_t j : m_.RowsOf(pivot)) {
        if (j == r || !m_.liveRows.Contains(j) || m_.RowDegree(j) < m_.RowDegree(r)) continue;
        if ((m_.RowDegree(j) == m_.RowDegree(r) || rule == TieRule::kKeepLowestNumbers) && j > r) continue;
        // Charged as a full pass over j's columns, even when it stops early.
        meter_.Spend(m_.ColumnsOf(j).Size());
        int32_t missing = m_.RowDegree(r);
        for (int32_t c : m_.ColumnsOf(j)) {
            missing -= mine.IsMarked(c);
            if (missing == 0) return true;
        }
    }
    return false;
}

// Removes every live column whose rows include all live rows of column d:
// any cover of d covers it too.
void CoverReductions::RemoveColumnsDominatedBy(int32_t d) {
    StampMarks& rowsOfD = dominatedByRows_;
    int32_t pivot = MarkLiveFindPivot(m_.RowsOf(d), m_.liveRows, rowsOfD, [this](int32_t r) { return m_.RowDegree(r); });
    meter_.Spend(m_.RowsOf(d).Size());
    if (pivot < 0) return;  // uncoverable: the next pass of Reduce says so
    for (int32_t c : m_.ColumnsOf(pivot)) {
        if (c == d || !m_.liveColumns.Contains(c) || m_.ColumnDegree(c) < m_.ColumnDegree(d)) continue;
        if (m_.ColumnDegree(c) == m_.ColumnDegree(d) && c < d) continue;
        int32_t shared = 0;
        for (int32_t r : m_.RowsOf(c)) shared += rowsOfD.IsMarked(r);
        meter_.Spend(m_.RowsOf(c).Size());
        if (shared == m_.ColumnDegree(d)) m_.RemoveColumn(c);
    }
}

void CoverReductions::MarkTouchedSince(int32_t mark, bool fresh) {
    if (fresh) {
        touchedRows_.Begin();
        touchedColumns_.Begin();
    }
    int64_t steps = 0;
    m_.ForEachRemovalSince(
        mark,
        [&](int32_t r) {
            for (int32_t c : m_.ColumnsOf(r)) touchedColumns_.Mark(c);
            steps += m_.ColumnsOf(r).Size();
        },
        [&](int32_t c) {
            for (int32_t r : m_.RowsOf(c)) touchedRows_.Mark(r);
            steps += m_.RowsOf(c).Size();
        });
    meter_.Spend(steps);
}

// Chooses the one live row of every column that has only one: that row is
// in every cover. Returns false when a live column has no live row left.
bool CoverReductions::ChooseRowsOfSingleColumns(bool* changed) {
    bool coverable = true;
    m_.liveColumns.ForEachBackward([&](int32_t c) {
        if (m_.ColumnDegree(c) == 0) return coverable = false;
        if (m_.ColumnDegree(c) != 1) return true;
        for (int32_t r : m_.RowsOf(c)) {
            if (m_.liveRows.Contains(r)) {
                m_.ChooseRow(r);
                break;
            }
        }
        *changed = true;
        return true;
    });
    return coverable;
}

// Removes the empty and the dominated live rows; all of them, or only the
// touched ones.
void CoverReductions::RemoveEmptyAndDominatedRows(TieRule rule, bool everything, bool* changed) {
    m_.liveRows.ForEachBackward([&](int32_t r) {
        if (!everything && !touchedRows_.IsMarked(r)) return true;
        if (m_.RowDegree(r) == 0 || RowIsDominated(r, rule)) {
            m_.RemoveRow(r);
            *changed = true;
        }
        return true;
    });
}

// Removes the columns that a live column dominates, for every live column
// or only the touched ones, until the meter stops.
void CoverReductions::RemoveDominatedColumns(bool everything, bool* changed) {
    m_.liveColumns.ForEachBackward([&](int32_t c) {
        if (!everything && !touchedColumns_.IsMarked(c)) return true;
        int32_t before = m_.liveColumns.Size();
        RemoveColumnsDominatedBy(c);
        if (m_.liveColumns.Size() != before) *changed = true;
        return !meter_.Stopped();
    });
}

bool CoverReductions::Reduce(TieRule rule, int32_t reducedAt) {
    bool changed = true;
    bool coverable = true;
    // Every pass tests what the removals since the start of the pass before
    // touched: a row or column tested then and kept has changed since only
    // if a removal in that stretch touched it.
    bool everything = reducedAt == kFromScratch;
    int32_t touchedFrom = reducedAt;
    while (changed && coverable && !meter_.Stopped()) {
        changed = false;
        int32_t passStart = m_.Mark();
        meter_.Spend(m_.liveRows.Size() + m_.liveColumns.Size());
        coverable = ChooseRowsOfSingleColumns(&changed);
        if (!coverable) break;
        if (!everything) MarkTouchedSince(touchedFrom, true);
        int32_t rowsStart = m_.Mark();
        RemoveEmptyAndDominatedRows(rule, everything, &changed);
        // Dominated columns, after the rows just removed.
        if (meter_.Stopped()) continue;
        if (!everything) MarkTouchedSince(rowsStart, false);
        RemoveDominatedColumns(everything, &changed);
        everything = false;
        touchedFrom = passStart;
    }
    return coverable;
}
