#ifndef TARVOLIN_ENGINE_CUBES_SMALL_COVER_PROBLEM_H
#define TARVOLIN_ENGINE_CUBES_SMALL_COVER_PROBLEM_H

#include <cstdint>
#include <memory>

#include "containers/growable_array.h"
#include "tarvolin/outcome.h"

// The covering problem of an irredundant cover: choose columns (cubes) so
// that every row (a set of columns) holds a chosen one, with the fewest
// columns, then the least cost (the cubes' literals). Such problems fall
// apart into many small components (the cubes that stand in for each
// other in one corner of the function), so they are solved a component at
// a time: exactly by branch and bound when a component has at most
// kExactColumns columns (within kExactNodes nodes, keeping the best found),
// else greedily (the column meeting most open rows, of equal ones the
// cheapest, then the first), a greedy answer always being the start and a
// column whose rows all have another chosen one dropped again.
//
// Rows are added one by one; Solve fills Chosen(). Every result is a
// valid choice; nothing depends on time or addresses.
class SmallCoverProblem {
public:
    static constexpr int32_t kExactColumns = 64;
    // Nodes of one component's branch and bound: each takes a pass over the
    // component's rows (at most a few hundred), so a component's search ends
    // within a millisecond or two.
    static constexpr int64_t kExactNodes = 4096;

    // Empties the problem for columns columns, with their costs (copied).
    [[nodiscard]] bool Reset(int64_t columns, const int32_t* costs);
    // Adds a row of count columns (each < columns, none twice).
    [[nodiscard]] bool AddRow(const int32_t* columns, int64_t count);
    int64_t Rows() const { return rowStart_.Size() - 1; }
    int64_t Entries() const { return entries_.Size(); }
    // Drops the rows from `rows` on (to take back a cube's rows).
    void TruncateRows(int64_t rows);

    // Chooses the columns; Short() when storage ran short.
    tarvolin::Outcome Solve();
    bool Chosen(int64_t column) const { return chosen_[column] != 0; }

private:
    tarvolin::Outcome SolveComponent(const int64_t* columns, int64_t count, const int64_t* rows, int64_t rowCount);
    void Greedy(const int64_t* columns, int64_t count);
    tarvolin::Outcome Exact(const int64_t* columns, int64_t count, const int64_t* rows, int64_t rowCount);

    int64_t columns_ = 0;
    std::unique_ptr<int32_t[]> cost_;
    GrowableArray<int32_t> entries_;   // the rows' columns, row after row
    GrowableArray<int64_t> rowStart_;  // where each row starts, and one past the last
    std::unique_ptr<uint8_t[]> chosen_;
    // Solve: the rows of each column, and per-row and per-column counts.
    std::unique_ptr<int64_t[]> colStart_, colRows_;
    std::unique_ptr<int32_t[]> open_;     // Greedy: open rows each column meets
    std::unique_ptr<int32_t[]> holders_;  // chosen columns each row has
    std::unique_ptr<uint8_t[]> met_;      // Greedy: rows met
    std::unique_ptr<int64_t[]> taken_;    // Greedy: the columns chosen, in the order taken
};

#endif
