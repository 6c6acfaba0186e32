#ifndef TARVOLIN_ENGINE_COVER_COVER_MATRIX_H
#define TARVOLIN_ENGINE_COVER_COVER_MATRIX_H

#include <cstdint>
#include <memory>

#include "containers/array_table.h"
#include "engine/cover/cover_problem.h"
#include "engine/cover/work_meter.h"

// A contiguous run of numbers, for range-for over a row's columns or a
// column's rows.
struct IndexSpan {
    const int32_t* first;
    const int32_t* last;
    const int32_t* begin() const { return first; }
    const int32_t* end() const { return last; }
    int32_t Size() const { return static_cast<int32_t>(last - first); }
};

// A set of the numbers 0 .. n-1 that removes in constant time and restores in
// reverse order of removal, which is the order the search undoes its steps.
// Members sit in positions 0 .. Size()-1; a removal swaps the removed number
// with the last member.
class LiveSet {
public:
    // Lists the set's storage, for the numbers 0 .. n-1, in the owner's
    // table; once the table is allocated, MakeFull makes the set of all n.
    void AddTo(ArrayTable& table, int32_t n);
    void MakeFull();
    int32_t Size() const { return size_; }
    int32_t At(int32_t i) const { return items_[i]; }
    bool Contains(int32_t x) const { return position_[x] < size_; }
    void Remove(int32_t x);
    // Restores the most recently removed number.
    void RestoreLast() { ++size_; }

    // Calls visit(x) for the members from the last position down for as long
    // as visit returns true. visit may remove members: a removed member not
    // yet reached is skipped, and one moved into an earlier position by a
    // removal may be visited again, which every caller tolerates.
    template <typename Visit>
    void ForEachBackward(Visit&& visit) const {
        for (int32_t i = size_ - 1; i >= 0; --i) {
            // Removals made by visit may have shrunk the set below i.
            if (i >= size_) continue;
            if (!visit(items_[i])) return;
        }
    }

private:
    std::unique_ptr<int32_t[]> items_;     // the members, then the removed numbers
    std::unique_ptr<int32_t[]> position_;  // where each number stands in items_
    int32_t n_ = 0;
    int32_t size_ = 0;
};

// Marks over 0 .. n-1 that are all cleared at once by Begin. Scratch for one
// method at a time.
class StampMarks {
public:
    // Lists the marks' storage, for 0 .. n-1, in the owner's table. Each use
    // begins with Begin (until then every number reads as marked).
    void AddTo(ArrayTable& table, int32_t n);
    // Clears every mark.
    void Begin();
    void Mark(int32_t i) { marks_[i] = stamp_; }
    bool IsMarked(int32_t i) const { return marks_[i] == stamp_; }

private:
    std::unique_ptr<uint32_t[]> marks_;
    int32_t n_ = 0;
    uint32_t stamp_ = 0;
};

// The cover problem as the search works on it: the rows and columns still in
// play (live), their live degrees, the rows chosen so far, and a trail of
// every change so that a branch can be undone. Every change spends work on
// the meter (not owned).
class CoverMatrix {
public:
    // Builds the matrix of the problem with every row and column live.
    // Returns false when storage is short.
    bool Build(const CoverProblem& problem, WorkMeter* meter);

    // Problem
    int32_t RowCount() const { return rows_; }
    int32_t ColumnCount() const { return columns_; }
    IndexSpan ColumnsOf(int32_t r) const {
        return {rowColumns_.get() + rowStart_[r], rowColumns_.get() + rowStart_[r + 1]};
    }
    IndexSpan RowsOf(int32_t c) const {
        return {columnRows_.get() + columnStart_[c], columnRows_.get() + columnStart_[c + 1]};
    }

    // Live state
    LiveSet liveRows;
    LiveSet liveColumns;
    int32_t RowDegree(int32_t r) const { return rowDegree_[r]; }        // live columns of row r
    int32_t ColumnDegree(int32_t c) const { return columnDegree_[c]; }  // live rows of column c
    int32_t ChosenCount() const { return chosenCount_; }
    int32_t ChosenAt(int32_t i) const { return chosen_[i]; }
    // Numbers the groups of live columns that share no live row: sets
    // groupOfColumn[c] to the group of every live column and -1 for every
    // removed one, and groupOfRow[r] to the group of every live row that
    // has a live column and -1 for every other row, the groups numbered in
    // the order of their first column among the live ones. groupOfColumn
    // and queue (scratch) have ColumnCount() entries, groupOfRow RowCount().
    // Returns the number of groups. Changes nothing; the walk is spent on
    // the meter.
    int32_t SplitIntoGroups(int32_t* groupOfColumn, int32_t* groupOfRow, int32_t* queue) const;

    // Changes, each recorded on the trail.
    void RemoveRow(int32_t r);
    void RemoveColumn(int32_t c);
    // Chooses r: removes every live column it covers, then r itself.
    void ChooseRow(int32_t r);
    // The trail's present length, to undo back to.
    int32_t Mark() const { return trailSize_; }
    // Undoes every change made since the mark, newest first.
    void UndoTo(int32_t mark);
    // Calls removedRow(r) and removedColumn(c) for every removal since the
    // mark, oldest first (a chosen row counts as removed, after its
    // columns).
    template <typename RowVisit, typename ColumnVisit>
    void ForEachRemovalSince(int32_t mark, RowVisit&& removedRow, ColumnVisit&& removedColumn) const {
        for (int32_t i = mark; i < trailSize_; ++i) {
            int32_t entry = trail_[i];
            if (entry % 4 == kRowRemoved) removedRow(entry / 4);
            if (entry % 4 == kColumnRemoved) removedColumn(entry / 4);
        }
    }

private:
    enum Change : int32_t { kRowRemoved = 0, kColumnRemoved = 1, kRowChosen = 2 };

    WorkMeter* meter_ = nullptr;
    int32_t rows_ = 0, columns_ = 0;
    std::unique_ptr<int32_t[]> rowStart_, rowColumns_, columnStart_, columnRows_;
    std::unique_ptr<int32_t[]> rowDegree_, columnDegree_;
    std::unique_ptr<int32_t[]> chosen_;  // the chosen rows, in order of choice
    int32_t chosenCount_ = 0;
    std::unique_ptr<int32_t[]> trail_;   // changes as number * 4 + Change
    int32_t trailSize_ = 0;
};

#endif
