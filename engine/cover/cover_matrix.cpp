// The cover matrix is kept twice in compressed sparse form, once by rows and
// once by columns:
//
//   rowStart_[r] .. rowStart_[r + 1] - 1        the entries of row r in
//   rowColumns_                                  rowColumns_, its columns in
//                                                the order the problem gave
//   columnStart_[c] .. columnStart_[c + 1] - 1  the entries of column c in
//   columnRows_                                  columnRows_, its rows ascending
//
// Neither array changes during the search. What is in play is kept beside
// them: the live sets of rows and columns, and for every row (column) the
// number of live columns (rows) it meets. Every change is pushed on the trail
// and undone from it in reverse order, which is also the order LiveSet
// restores its members in. The trail holds at most every row removed, chosen
// and every column removed once: 2 * rows + columns entries.
#include "engine/cover/cover_matrix.h"


void LiveSet::AddTo(ArrayTable& table, int32_t n) {
    table.Add(&items_, n);
    table.Add(&position_, n);
    n_ = n;
    size_ = 0;
}

void LiveSet::MakeFull() {
    for (int32_t i = 0; i < n_; ++i) items_[i] = position_[i] = i;
    size_ = n_;
}

void LiveSet::Remove(int32_t x) {
    int32_t at = position_[x], last = items_[size_ - 1];
    items_[at] = last;
    position_[last] = at;
    items_[size_ - 1] = x;
    position_[x] = size_ - 1;
    --size_;
}

void StampMarks::AddTo(ArrayTable& table, int32_t n) {
    table.Add(&marks_, n);
    n_ = n;
    stamp_ = 0;
}

void StampMarks::Begin() {
    if (++stamp_ != 0) return;
    // The stamp wrapped: clear the marks for real.
    for (int32_t i = 0; i < n_; ++i) marks_[i] = 0;
    stamp_ = 1;
}

bool CoverMatrix::Build(const CoverProblem& problem, WorkMeter* meter) {
    meter_ = meter;
    rows_ = problem.rowCount;
    columns_ = problem.columnCount;
    int64_t entries = problem.rowStart[rows_];
    std::unique_ptr<int32_t[]> fill;  // where the next row of each column goes
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&rowStart_, rows_ + 1);
        t.Add(&columnStart_, columns_ + 1);
        t.Add(&rowColumns_, entries);
        t.Add(&columnRows_, entries);
        t.Add(&fill, columns_ + 1);
        t.Add(&rowDegree_, rows_);
        t.Add(&columnDegree_, columns_);
        t.Add(&chosen_, rows_);
        t.Add(&trail_, 2 * static_cast<int64_t>(rows_) + columns_ + 1);
        liveRows.AddTo(t, rows_);
        liveColumns.AddTo(t, columns_);
    });
    if (!allocated) return false;
    for (int32_t r = 0; r <= rows_; ++r) rowStart_[r] = problem.rowStart[r];
    for (int64_t e = 0; e < entries; ++e) {
        rowColumns_[e] = problem.rowColumns[e];
        ++columnStart_[rowColumns_[e] + 1];
    }
    for (int32_t c = 0; c < columns_; ++c) columnStart_[c + 1] += columnStart_[c];
    for (int32_t c = 0; c < columns_; ++c) fill[c] = columnStart_[c];
    for (int32_t r = 0; r < rows_; ++r)
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) columnRows_[fill[rowColumns_[e]]++] = r;

    liveRows.MakeFull();
    liveColumns.MakeFull();
    for (int32_t r = 0; r < rows_; ++r) rowDegree_[r] = rowStart_[r + 1] - rowStart_[r];
    for (int32_t c = 0; c < columns_; ++c) columnDegree_[c] = columnStart_[c + 1] - columnStart_[c];
    chosenCount_ = 0;
    trailSize_ = 0;
    return true;
}

// Adds delta to the degree of every live member of the span: the degrees of
// the columns (rows) that a row (column) meets change when it goes or comes
// back.
static void AdjustDegrees(IndexSpan span, const LiveSet& live, int32_t* degree, int32_t delta) {
    for (int32_t x : span)
        if (live.Contains(x)) degree[x] += delta;
}

void CoverMatrix::RemoveRow(int32_t r) {
    liveRows.Remove(r);
    AdjustDegrees(ColumnsOf(r), liveColumns, columnDegree_.get(), -1);
    meter_->Spend(ColumnsOf(r).Size());
    trail_[trailSize_++] = r * 4 + kRowRemoved;
}

void CoverMatrix::RemoveColumn(int32_t c) {
    liveColumns.Remove(c);
    AdjustDegrees(RowsOf(c), liveRows, rowDegree_.get(), -1);
    meter_->Spend(RowsOf(c).Size());
    trail_[trailSize_++] = c * 4 + kColumnRemoved;
}

void CoverMatrix::ChooseRow(int32_t r) {
    chosen_[chosenCount_++] = r;
    trail_[trailSize_++] = r * 4 + kRowChosen;
    for (int32_t c : ColumnsOf(r))
        if (liveColumns.Contains(c)) RemoveColumn(c);
    RemoveRow(r);
}

void CoverMatrix::UndoTo(int32_t mark) {
    while (trailSize_ > mark) {
        int32_t entry = trail_[--trailSize_];
        int32_t x = entry / 4;
        switch (entry % 4) {
            case kRowRemoved:
                liveRows.RestoreLast();
                AdjustDegrees(ColumnsOf(x), liveColumns, columnDegree_.get(), +1);
                break;
            case kColumnRemoved:
                liveColumns.RestoreLast();
                AdjustDegrees(RowsOf(x), liveRows, rowDegree_.get(), +1);
                break;
            default:
                --chosenCount_;
                break;
        }
    }
}

// A breadth-first walk from each live column not yet reached, each live row
// walked once. Every meeting of a live row is charged the row's columns,
// also after the row was walked, as a walk of the row from each of its live
// columns would cost: the work budget is measured in these steps, and where
// a search cut short stops (and so its cover) depends on them.
int32_t CoverMatrix::SplitIntoGroups(int32_t* groupOfColumn, int32_t* groupOfRow, int32_t* queue) const {
    for (int32_t c = 0; c < columns_; ++c) groupOfColumn[c] = -1;
    for (int32_t r = 0; r < rows_; ++r) groupOfRow[r] = -1;
    int32_t groups = 0;
    for (int32_t i = 0; i < liveColumns.Size(); ++i) {
        int32_t seed = liveColumns.At(i);
        if (groupOfColumn[seed] >= 0) continue;
        int32_t head = 0, tail = 0;
        queue[tail++] = seed;
        groupOfColumn[seed] = groups;
        while (head < tail) {
            int32_t c = queue[head++];
            for (int32_t r : RowsOf(c)) {
                if (!liveRows.Contains(r)) continue;
                meter_->Spend(ColumnsOf(r).Size());
                if (groupOfRow[r] >= 0) continue;
                groupOfRow[r] = groups;
                for (int32_t d : ColumnsOf(r)) {
                    if (!liveColumns.Contains(d) || groupOfColumn[d] >= 0) continue;
                    groupOfColumn[d] = groups;
                    queue[tail++] = d;
                }
            }
        }
        ++groups;
    }
    return groups;
}
