#include "engine/cubes/small_cover_problem.h"

#include <cstring>

#include "containers/new_array.h"
#include "engine/cubes/cube.h"

using tarvolin::Outcome;

bool SmallCoverProblem::Reset(int64_t columns, const int32_t* costs) {
    columns_ = columns;
    entries_.Clear();
    rowStart_.Clear();
    cost_ = NewArray<int32_t>(columns);
    if (!cost_ || !rowStart_.Append(0)) return false;
    if (columns > 0) std::memcpy(cost_.get(), costs, sizeof(int32_t) * static_cast<size_t>(columns));
    return true;
}

bool SmallCoverProblem::AddRow(const int32_t* columns, int64_t count) {
    return entries_.Append(columns, count) && rowStart_.Append(entries_.Size());
}

void SmallCoverProblem::TruncateRows(int64_t rows) {
    if (rows >= Rows()) return;
    (void)entries_.Resize(rowStart_[rows]);
    (void)rowStart_.Resize(rows + 1);
}

void SmallCoverProblem::Greedy(const int64_t* columns, int64_t count) {
    // The component's columns and rows start unchosen and open.
    for (int64_t j = 0; j < count; ++j) {
        int64_t c = columns[j];
        open_[c] = static_cast<int32_t>(colStart_[c + 1] - colStart_[c]);
        for (int64_t e = colStart_[c]; e < colStart_[c + 1]; ++e) {
            met_[colRows_[e]] = 0;
            holders_[colRows_[e]] = 0;
        }
    }
    int64_t taken = 0;  // the chosen columns in the order taken, in taken_
    auto take = [&](int64_t c) {
        chosen_[c] = 1;
        taken_[taken++] = c;
        for (int64_t e = colStart_[c]; e < colStart_[c + 1]; ++e) {
            int64_t r = colRows_[e];
            ++holders_[r];
            if (met_[r] != 0) continue;
            met_[r] = 1;
            for (int64_t f = rowStart_[r]; f < rowStart_[r + 1]; ++f) --open_[entries_[f]];
        }
    };
    // Rows of one column take it.
    for (int64_t j = 0; j < count; ++j) {
        int64_t c = columns[j];
        for (int64_t e = colStart_[c]; e < colStart_[c + 1] && chosen_[c] == 0; ++e) {
            int64_t r = colRows_[e];
            if (rowStart_[r + 1] - rowStart_[r] == 1) take(c);
        }
    }
    for (;;) {
        int64_t best = -1;
        for (int64_t j = 0; j < count; ++j) {
            int64_t c = columns[j];
            if (chosen_[c] != 0 || open_[c] == 0) continue;
            if (best < 0 || open_[c] > open_[best] || (open_[c] == open_[best] && cost_[c] < cost_[best])) best = c;
        }
        if (best < 0) break;
        take(best);
    }
    for (int64_t j = taken - 1; j >= 0; --j) {
        int64_t c = taken_[j];
        bool needed = false;
        for (int64_t e = colStart_[c]; e < colStart_[c + 1] && !needed; ++e) needed = holders_[colRows_[e]] == 1;
        if (needed) continue;
        chosen_[c] = 0;
        for (int64_t e = colStart_[c]; e < colStart_[c + 1]; ++e) --holders_[colRows_[e]];
    }
}

namespace {

// Branch and bound over a component of at most 64 columns, its rows as
// masks of the columns' places in the component.
class ExactSearch {
public:
    ExactSearch(const uint64_t* rows, int64_t rowCount, int64_t budget)
        : rows_(rows), rowCount_(rowCount), budget_(budget) {}

    // Improves on best (a valid choice) if it can; returns the best found.
    uint64_t Run(uint64_t best) {
        best_ = best;
        bestCount_ = cube::CountBits(best);
        Search(0, 0);
        return best_;
    }

private:
    void Search(uint64_t chosen, int count) {
        if (++nodes_ > budget_) return;
        // The open row with fewest columns, and a bound: open rows that
        // share no column each need a column of their own.
        int64_t branchRow = -1;
        int branchWidth = 65;
        uint64_t used = 0;
        int apart = 0;
        for (int64_t r = 0; r < rowCount_; ++r) {
            if ((rows_[r] & chosen) != 0) continue;
            int width = cube::CountBits(rows_[r]);
            if (width < branchWidth) {
                branchWidth = width;
                branchRow = r;
            }
            if ((rows_[r] & used) == 0) {
                used |= rows_[r];
                ++apart;
            }
        }
        if (branchRow < 0) {
            if (count < bestCount_) {
                best_ = chosen;
                bestCount_ = count;
            }
            return;
        }
        if (count + apart >= bestCount_) return;
        for (uint64_t bits = rows_[branchRow]; bits != 0; bits &= bits - 1) {
            Search(chosen | (bits & (~bits + 1)), count + 1);
            if (nodes_ > budget_) return;
        }
    }

    const uint64_t* rows_;
    int64_t rowCount_;
    int64_t budget_;
    int64_t nodes_ = 0;
    uint64_t best_ = 0;
    int bestCount_ = 0;
};

}  // namespace

Outcome SmallCoverProblem::Exact(const int64_t* columns, int64_t count, const int64_t* rows, int64_t rowCount) {
    // The component's places: place[column] for its columns, through the
    // open_ counts array, which Greedy is done with.
    for (int64_t j = 0; j < count; ++j) open_[columns[j]] = static_cast<int32_t>(j);
    std::unique_ptr<uint64_t[]> masks = NewArray<uint64_t>(rowCount);
    if (!masks) return Outcome::Short();
    for (int64_t i = 0; i < rowCount; ++i) {
        int64_t r = rows[i];
        uint64_t mask = 0;
        for (int64_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) mask |= uint64_t(1) << open_[entries_[e]];
        masks[i] = mask;
    }
    uint64_t greedy = 0;
    for (int64_t j = 0; j < count; ++j)
        if (chosen_[columns[j]] != 0) greedy |= uint64_t(1) << j;
    uint64_t best = ExactSearch(masks.get(), rowCount, kExactNodes).Run(greedy);
    for (int64_t j = 0; j < count; ++j) chosen_[columns[j]] = ((best >> j) & 1u) != 0 ? 1 : 0;
    return Outcome::Done();
}

Outcome SmallCoverProblem::SolveComponent(const int64_t* columns, int64_t count, const int64_t* rows,
                                          int64_t rowCount) {
    Greedy(columns, count);
    if (count <= kExactColumns && count > 1) return Exact(columns, count, rows, rowCount);
    return Outcome::Done();
}

Outcome SmallCoverProblem::Solve() {
    int64_t rows = Rows(), n = columns_;
    chosen_ = NewArray<uint8_t>(n);
    colStart_ = NewArray<int64_t>(n + 1);
    colRows_ = NewArray<int64_t>(entries_.Size());
    open_ = NewArray<int32_t>(n);
    holders_ = NewArray<int32_t>(rows);
    met_ = NewArray<uint8_t>(rows);
    taken_ = NewArray<int64_t>(n);
    std::unique_ptr<int64_t[]> root = NewArray<int64_t>(n);
    std::unique_ptr<int64_t[]> place = NewArray<int64_t>(n);      // a column's place in byComponent
    std::unique_ptr<int64_t[]> byComponent = NewArray<int64_t>(n);  // columns grouped by component
    std::unique_ptr<int64_t[]> rowsBy = NewArray<int64_t>(rows);    // rows grouped by component
    std::unique_ptr<int64_t[]> start = NewArray<int64_t>(n + 1);    // a component's first place, by its first column
    if (!chosen_ || !colStart_ || !colRows_ || !open_ || !holders_ || !met_ || !taken_ || !root || !place || !byComponent ||
        !rowsBy || !start)
        return Outcome::Short();
    // The rows of each column.
    for (int64_t e = 0; e < entries_.Size(); ++e) ++colStart_[entries_[e] + 1];
    for (int64_t c = 0; c < n; ++c) colStart_[c + 1] += colStart_[c];
    for (int64_t c = 0; c < n; ++c) place[c] = colStart_[c];
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) colRows_[place[entries_[e]]++] = r;
    // Components: columns joined by the rows they share (union-find, each
    // tree's root its lowest column).
    for (int64_t c = 0; c < n; ++c) root[c] = c;
    auto find = [&root](int64_t c) {
        while (root[c] != c) c = root[c] = root[root[c]];
        return c;
    };
    for (int64_t r = 0; r < rows; ++r) {
        int64_t first = find(entries_[rowStart_[r]]);
        for (int64_t e = rowStart_[r] + 1; e < rowStart_[r + 1]; ++e) {
            int64_t other = find(entries_[e]);
            if (other == first) continue;
            if (other < first) std::swap(other, first);
            root[other] = first;
        }
    }
    // Columns and rows grouped by their root, components in the order of
    // their lowest column (a root is below its tree's other columns, so
    // rising order finds each root's final value first).
    for (int64_t c = 0; c < n; ++c) root[c] = find(c);
    for (int64_t c = 0; c < n; ++c) ++start[root[c] + 1];
    for (int64_t c = 0; c < n; ++c) start[c + 1] += start[c];
    for (int64_t c = 0; c < n; ++c) place[c] = start[c];
    for (int64_t c = 0; c < n; ++c) byComponent[place[root[c]]++] = c;
    std::unique_ptr<int64_t[]> rowStartBy = NewArray<int64_t>(n + 1);
    if (!rowStartBy) return Outcome::Short();
    for (int64_t r = 0; r < rows; ++r) ++rowStartBy[root[entries_[rowStart_[r]]] + 1];
    for (int64_t c = 0; c < n; ++c) rowStartBy[c + 1] += rowStartBy[c];
    for (int64_t c = 0; c < n; ++c) place[c] = rowStartBy[c];
    for (int64_t r = 0; r < rows; ++r) rowsBy[place[root[entries_[rowStart_[r]]]]++] = r;
    for (int64_t c = 0; c < n; ++c) {
        if (root[c] != c || rowStartBy[c + 1] == rowStartBy[c]) continue;
        Outcome outcome = SolveComponent(byComponent.get() + start[c], start[c + 1] - start[c],
                                         rowsBy.get() + rowStartBy[c], rowStartBy[c + 1] - rowStartBy[c]);
        if (!outcome.IsDone()) return outcome;
    }
    return Outcome::Done();
}
