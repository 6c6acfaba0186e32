#include "engine/cover_search.h"

#include <new>

#include "engine/implicant.h"

namespace {

// Frees an array made with new[] when it goes out of scope.
template <typename T>
class OwnedArray {
public:
    OwnedArray() = default;
    ~OwnedArray() { delete[] data_; }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    bool Make(int64_t n) {
        data_ = new (std::nothrow) T[n > 0 ? n : 1]();
        return data_ != nullptr;
    }
    T& operator[](int64_t i) { return data_[i]; }
    const T& operator[](int64_t i) const { return data_[i]; }
    T* data() { return data_; }

private:
    T* data_ = nullptr;
};

// A set of the numbers 0 .. n-1 that removes in constant time and restores in
// reverse order of removal, which is the order the search undoes its steps.
class UndoableSet {
public:
    bool Make(int32_t n) {
        if (!items_.Make(n) || !position_.Make(n)) return false;
        for (int32_t i = 0; i < n; ++i) items_[i] = position_[i] = i;
        size_ = n;
        return true;
    }
    int32_t Size() const { return size_; }
    int32_t At(int32_t i) const { return items_[i]; }
    bool Contains(int32_t x) const { return position_[x] < size_; }
    void Remove(int32_t x) {
        int32_t at = position_[x], last = items_[size_ - 1];
        items_[at] = last;
        position_[last] = at;
        items_[size_ - 1] = x;
        position_[x] = size_ - 1;
        --size_;
    }
    // Restores the most recently removed number.
    void RestoreLast() { ++size_; }

private:
    OwnedArray<int32_t> items_;
    OwnedArray<int32_t> position_;
    int32_t size_ = 0;
};

// The cover problem of a chart: the cared-for 1-states are the columns that
// must be covered; row r covers the columns of its prime.
class CoverSearch {
public:
    CoverSearch(PrimeChart& chart, int64_t workBudget) : chart_(chart), budget_(workBudget) {}
    // Returns false when storage could not be allocated.
    bool Run();

private:
    enum Step : int32_t { kRowRemoved = 0, kColRemoved = 1, kRowChosen = 2 };

    bool Build();
    void Spend(int64_t steps) {
        work_ += steps;
        if (limited_ && work_ > stopAt_) stopped_ = true;
    }

    void RemoveRow(int32_t r);
    void RemoveCol(int32_t c);
    void ChooseRow(int32_t r);
    void UndoTo(int32_t mark);

    bool Reduce();
    bool RowIsDominated(int32_t i);
    void RemoveColsDominatedBy(int32_t d);
    int32_t LowerBound();
    int32_t BranchColumn() const;
    int32_t BestRowOf(int32_t c) const;

    int32_t GreedyCover(char* into);
    void SearchSmallest();
    // Makes the rows chosen so far the best cover found.
    void KeepChosenAsBest() {
        for (int32_t r = 0; r < rows_; ++r) best_[r] = 0;
        for (int32_t i = 0; i < chosenCount_; ++i) best_[chosen_[i]] = 1;
    }
    bool SearchWithin(int32_t limit);

    PrimeChart& chart_;
    int64_t budget_;
    int64_t work_ = 0;
    bool limited_ = false;
    bool stopped_ = false;
    int64_t stopAt_ = 0;  // work at which the present stage stops
    int32_t floor_ = 0;   // no cover has fewer rows
    // While set, a row is dropped only for a row with a lower number, which
    // keeps the cover with the smallest subset number among the smallest.
    bool lexSafe_ = false;
    bool SolveCurrent(char* answer);

    int32_t rows_ = 0, cols_ = 0;
    OwnedArray<int32_t> rowStart_, rowCols_, colStart_, colRows_;
    UndoableSet aliveRows_, aliveCols_;
    OwnedArray<int32_t> rowDeg_, colDeg_;
    OwnedArray<int32_t> trail_;
    int32_t trailSize_ = 0;
    OwnedArray<int32_t> chosen_;
    int32_t chosenCount_ = 0;
    OwnedArray<uint32_t> rowMark_, colMark_;
    uint32_t stamp_ = 0;
    uint32_t NextStamp();
    OwnedArray<int32_t> bucketHead_, bucketNext_;
    OwnedArray<int32_t> independent_, candidate_;  // columns of the last lower bound
    int32_t independentCount_ = 0;
    bool RemoveRowsOutsideBound();
    // Lagrangian bound on the rows still needed, and rows it excludes.
    double LagrangianBound(int32_t allowed, int iterations);
    bool RemoveRowsBeyond(double bound, int32_t allowed);
    int32_t Prune(int32_t limit, bool* removed, int32_t* needed);
    int32_t depth_ = 0;  // nesting of the search calls
    OwnedArray<double> multiplier_, bestMultiplier_, reducedCost_;
    OwnedArray<int32_t> coverHits_;

    OwnedArray<char> best_;  // the best cover found, one flag per row
    int32_t bestSize_ = 0;
};

bool CoverSearch::Build() {
    const BoolFunction& f = *chart_.function;
    rows_ = chart_.count;
    // Number the cared-for 1-states in ascending order: column of state s =
    // number of such states below s.
    int32_t words = f.values.wordCount;
    OwnedArray<int32_t> rankBase;
    if (!rankBase.Make(words + 1)) return false;
    auto onWord = [&f](int32_t w) {
        uint32_t bits = f.values.words[w] & f.careMask.words[w];
        int32_t rest = f.values.bitCount - w * 32;
        return rest >= 32 ? bits : bits & ((1u << rest) - 1u);
    };
    for (int32_t w = 0; w < words; ++w) rankBase[w + 1] = rankBase[w] + __builtin_popcount(onWord(w));
    cols_ = rankBase[words];
    auto columnOf = [&](int32_t s) -> int32_t {
        uint32_t word = onWord(s >> 5);
        if (!((word >> (s & 31)) & 1u)) return -1;
        return rankBase[s >> 5] + __builtin_popcount(word & ((1u << (s & 31)) - 1u));
    };

    if (!rowStart_.Make(rows_ + 1) || !colStart_.Make(cols_ + 1)) return false;
    int64_t entries = 0;
    for (int32_t r = 0; r < rows_; ++r) {
        int32_t n = 0;
        ForEachCoveredState(chart_.RowAt(r)->implicant, [&](int32_t s) { n += columnOf(s) >= 0; });
        rowStart_[r + 1] = rowStart_[r] + n;
        entries += n;
    }
    if (!rowCols_.Make(entries) || !colRows_.Make(entries)) return false;
    OwnedArray<int32_t> fill;
    if (!fill.Make(cols_ + 1)) return false;
    for (int32_t r = 0; r < rows_; ++r) {
        int32_t at = rowStart_[r];
        ForEachCoveredState(chart_.RowAt(r)->implicant, [&](int32_t s) {
            int32_t c = columnOf(s);
            if (c < 0) return;
            rowCols_[at++] = c;
            ++colStart_[c + 1];
        });
    }
    for (int32_t c = 0; c < cols_; ++c) colStart_[c + 1] += colStart_[c];
    for (int32_t c = 0; c < cols_; ++c) fill[c] = colStart_[c];
    for (int32_t r = 0; r < rows_; ++r)
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) colRows_[fill[rowCols_[e]]++] = r;

    if (!aliveRows_.Make(rows_) || !aliveCols_.Make(cols_) || !rowDeg_.Make(rows_) || !colDeg_.Make(cols_) ||
        !trail_.Make(2 * static_cast<int64_t>(rows_) + cols_ + 1) || !chosen_.Make(rows_) ||
        !rowMark_.Make(rows_) || !colMark_.Make(cols_) || !bucketHead_.Make(rows_ + 2) ||
        !bucketNext_.Make(cols_) || !best_.Make(rows_) || !independent_.Make(cols_) || !candidate_.Make(cols_) ||
        !multiplier_.Make(cols_) || !bestMultiplier_.Make(cols_) || !reducedCost_.Make(rows_) ||
        !coverHits_.Make(cols_))
        return false;
    for (int32_t r = 0; r < rows_; ++r) rowDeg_[r] = rowStart_[r + 1] - rowStart_[r];
    for (int32_t c = 0; c < cols_; ++c) colDeg_[c] = colStart_[c + 1] - colStart_[c];
    for (int32_t c = 0; c < cols_; ++c) multiplier_[c] = 1.0 / colDeg_[c];
    return true;
}

// A fresh mark value for rowMark_ and colMark_.
uint32_t CoverSearch::NextStamp() {
    if (++stamp_ == 0) {
        for (int32_t r = 0; r < rows_; ++r) rowMark_[r] = 0;
        for (int32_t c = 0; c < cols_; ++c) colMark_[c] = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void CoverSearch::RemoveRow(int32_t r) {
    aliveRows_.Remove(r);
    for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e)
        if (aliveCols_.Contains(rowCols_[e])) --colDeg_[rowCols_[e]];
    Spend(rowStart_[r + 1] - rowStart_[r]);
    trail_[trailSize_++] = r * 4 + kRowRemoved;
}

void CoverSearch::RemoveCol(int32_t c) {
    aliveCols_.Remove(c);
    for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e)
        if (aliveRows_.Contains(colRows_[e])) --rowDeg_[colRows_[e]];
    Spend(colStart_[c + 1] - colStart_[c]);
    trail_[trailSize_++] = c * 4 + kColRemoved;
}

void CoverSearch::ChooseRow(int32_t r) {
    chosen_[chosenCount_++] = r;
    trail_[trailSize_++] = r * 4 + kRowChosen;
    for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e)
        if (aliveCols_.Contains(rowCols_[e])) RemoveCol(rowCols_[e]);
    RemoveRow(r);
}

void CoverSearch::UndoTo(int32_t mark) {
    while (trailSize_ > mark) {
        int32_t entry = trail_[--trailSize_];
        int32_t x = entry / 4;
        switch (entry % 4) {
            case kRowRemoved:
                aliveRows_.RestoreLast();
                for (int32_t e = rowStart_[x]; e < rowStart_[x + 1]; ++e)
                    if (aliveCols_.Contains(rowCols_[e])) ++colDeg_[rowCols_[e]];
                break;
            case kColRemoved:
                aliveCols_.RestoreLast();
                for (int32_t e = colStart_[x]; e < colStart_[x + 1]; ++e)
                    if (aliveRows_.Contains(colRows_[e])) ++rowDeg_[colRows_[e]];
                break;
            default:
                --chosenCount_;
                break;
        }
    }
}

// True when another live row covers every live column of row i and either
// covers more or, covering the same, has the lower number. While lexSafe_ is
// set, only a row with a lower number counts.
bool CoverSearch::RowIsDominated(int32_t i) {
    NextStamp();
    int32_t pivot = -1;
    for (int32_t e = rowStart_[i]; e < rowStart_[i + 1]; ++e) {
        int32_t c = rowCols_[e];
        if (!aliveCols_.Contains(c)) continue;
        colMark_[c] = stamp_;
        if (pivot < 0 || colDeg_[c] < colDeg_[pivot]) pivot = c;
    }
    Spend(rowStart_[i + 1] - rowStart_[i]);
    if (pivot < 0) return false;
    for (int32_t e = colStart_[pivot]; e < colStart_[pivot + 1]; ++e) {
        int32_t j = colRows_[e];
        if (j == i || !aliveRows_.Contains(j) || rowDeg_[j] < rowDeg_[i]) continue;
        if ((rowDeg_[j] == rowDeg_[i] || lexSafe_) && j > i) continue;
        int32_t shared = 0;
        for (int32_t f = rowStart_[j]; f < rowStart_[j + 1]; ++f) shared += colMark_[rowCols_[f]] == stamp_;
        Spend(rowStart_[j + 1] - rowStart_[j]);
        if (shared == rowDeg_[i]) return true;
    }
    return false;
}

// Removes every live column whose rows include all rows of column d: any
// cover of d covers it too.
void CoverSearch::RemoveColsDominatedBy(int32_t d) {
    NextStamp();
    int32_t pivot = -1;
    for (int32_t e = colStart_[d]; e < colStart_[d + 1]; ++e) {
        int32_t r = colRows_[e];
        if (!aliveRows_.Contains(r)) continue;
        rowMark_[r] = stamp_;
        if (pivot < 0 || rowDeg_[r] < rowDeg_[pivot]) pivot = r;
    }
    Spend(colStart_[d + 1] - colStart_[d]);
    if (pivot < 0) return;  // uncoverable: the next pass of Reduce says so
    for (int32_t e = rowStart_[pivot]; e < rowStart_[pivot + 1]; ++e) {
        int32_t c = rowCols_[e];
        if (c == d || !aliveCols_.Contains(c) || colDeg_[c] < colDeg_[d]) continue;
        if (colDeg_[c] == colDeg_[d] && c < d) continue;
        int32_t shared = 0;
        for (int32_t f = colStart_[c]; f < colStart_[c + 1]; ++f) shared += rowMark_[colRows_[f]] == stamp_;
        Spend(colStart_[c + 1] - colStart_[c]);
        if (shared == colDeg_[d]) RemoveCol(c);
    }
}

// Applies the reductions until none applies. Returns false when some live
// column can no longer be covered.
bool CoverSearch::Reduce() {
    bool changed = true;
    while (changed && !stopped_) {
        changed = false;
        Spend(aliveRows_.Size() + aliveCols_.Size());
        for (int32_t i = aliveCols_.Size() - 1; i >= 0; --i) {
            if (i >= aliveCols_.Size()) continue;
            int32_t c = aliveCols_.At(i);
            if (colDeg_[c] == 0) return false;
            if (colDeg_[c] != 1) continue;
            for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e) {
                if (aliveRows_.Contains(colRows_[e])) {
                    ChooseRow(colRows_[e]);
                    break;
                }
            }
            changed = true;
        }
        for (int32_t i = aliveRows_.Size() - 1; i >= 0; --i) {
            if (i >= aliveRows_.Size()) continue;
            int32_t r = aliveRows_.At(i);
            if (rowDeg_[r] == 0 || RowIsDominated(r)) {
                RemoveRow(r);
                changed = true;
            }
        }
        for (int32_t i = aliveCols_.Size() - 1; i >= 0 && !stopped_; --i) {
            if (i >= aliveCols_.Size()) continue;
            int32_t before = aliveCols_.Size();
            RemoveColsDominatedBy(aliveCols_.At(i));
            if (aliveCols_.Size() != before) changed = true;
        }
    }
    return true;
}

// Number of live columns no two of which share a live row: each needs a row
// of its own. Columns are taken greedily, fewest rows first; the better of
// two orders among equals (ascending and descending column number) counts.
int32_t CoverSearch::LowerBound() {
    int32_t maxDeg = 0;
    for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
        int32_t deg = colDeg_[aliveCols_.At(i)];
        if (deg > maxDeg) maxDeg = deg;
    }
    Spend(aliveCols_.Size() + cols_ + maxDeg);
    int32_t bound = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t d = 0; d <= maxDeg; ++d) bucketHead_[d] = -1;
        // Prepending reverses the order: descending numbers give ascending
        // buckets.
        for (int32_t i = 0; i < cols_; ++i) {
            int32_t c = pass == 0 ? cols_ - 1 - i : i;
            if (!aliveCols_.Contains(c)) continue;
            bucketNext_[c] = bucketHead_[colDeg_[c]];
            bucketHead_[colDeg_[c]] = c;
        }
        uint32_t stamp = NextStamp();
        int32_t found = 0;
        int32_t* into = pass == 0 ? independent_.data() : candidate_.data();
        for (int32_t d = 0; d <= maxDeg; ++d) {
            for (int32_t c = bucketHead_[d]; c >= 0; c = bucketNext_[c]) {
                bool free = true;
                for (int32_t e = colStart_[c]; e < colStart_[c + 1] && free; ++e) {
                    int32_t r = colRows_[e];
                    free = !aliveRows_.Contains(r) || rowMark_[r] != stamp;
                }
                Spend(colStart_[c + 1] - colStart_[c]);
                if (!free) continue;
                into[found++] = c;
                for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e) rowMark_[colRows_[e]] = stamp;
            }
        }
        if (pass == 0) {
            bound = found;
        } else if (found > bound) {
            bound = found;
            for (int32_t i = 0; i < found; ++i) independent_[i] = candidate_[i];
        }
    }
    independentCount_ = bound;
    return bound;
}

// When the rows still allowed equal the lower bound, a cover can afford only
// one row per column of the independent set: every live row that covers none
// of them is removed. Returns true when a row was removed.
bool CoverSearch::RemoveRowsOutsideBound() {
    uint32_t stamp = NextStamp();
    for (int32_t i = 0; i < independentCount_; ++i) {
        int32_t c = independent_[i];
        for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e) rowMark_[colRows_[e]] = stamp;
        Spend(colStart_[c + 1] - colStart_[c]);
    }
    bool removed = false;
    for (int32_t i = aliveRows_.Size() - 1; i >= 0; --i) {
        if (i >= aliveRows_.Size()) continue;
        int32_t r = aliveRows_.At(i);
        if (rowMark_[r] == stamp) continue;
        RemoveRow(r);
        removed = true;
    }
    return removed;
}

int32_t CoverSearch::BranchColumn() const {
    int32_t best = -1;
    for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
        int32_t c = aliveCols_.At(i);
        if (best < 0 || colDeg_[c] < colDeg_[best] || (colDeg_[c] == colDeg_[best] && c < best)) best = c;
    }
    return best;
}

int32_t CoverSearch::BestRowOf(int32_t c) const {
    int32_t best = -1;
    for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e) {
        int32_t r = colRows_[e];
        if (!aliveRows_.Contains(r)) continue;
        if (best < 0 || rowDeg_[r] > rowDeg_[best]) best = r;
    }
    return best;
}

// The Lagrangian bound of the live part: for multipliers u >= 0 on the live
// columns, sum(u) + sum over live rows of min(0, 1 - u(row)) is at most the
// number of rows any cover of them needs. A few steps of subgradient ascent,
// aimed at allowed + 1, improve u; the multipliers carry over between calls.
// Returns the best value found and leaves the rows' reduced costs 1 - u(row)
// for it in reducedCost_.
double CoverSearch::LagrangianBound(int32_t allowed, int iterations) {
    double best = -1.0;
    double step = 1.0;
    int sinceBetter = 0;
    int64_t entries = 0;
    for (int32_t i = 0; i < aliveRows_.Size(); ++i) {
        int32_t r = aliveRows_.At(i);
        entries += rowStart_[r + 1] - rowStart_[r];
    }
    for (int it = 0; it < iterations; ++it) {
        Spend(entries + aliveCols_.Size());
        double value = 0.0;
        for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
            int32_t c = aliveCols_.At(i);
            value += multiplier_[c];
            coverHits_[c] = 0;
        }
        for (int32_t i = 0; i < aliveRows_.Size(); ++i) {
            int32_t r = aliveRows_.At(i);
            double cost = 1.0;
            for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e)
                if (aliveCols_.Contains(rowCols_[e])) cost -= multiplier_[rowCols_[e]];
            reducedCost_[r] = cost;
            if (cost < 0) {
                value += cost;
                for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) ++coverHits_[rowCols_[e]];
            }
        }
        if (value > best + 1e-9) {
            best = value;
            sinceBetter = 0;
            for (int32_t i = 0; i < aliveCols_.Size(); ++i) bestMultiplier_[aliveCols_.At(i)] = multiplier_[aliveCols_.At(i)];
        } else if (++sinceBetter >= 5) {
            step /= 2;
            sinceBetter = 0;
        }
        if (best > allowed + 1e-6 || step < 1e-4) break;
        double norm = 0.0;
        for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
            int32_t c = aliveCols_.At(i);
            double g = 1.0 - coverHits_[c];
            if (g < 0 && multiplier_[c] <= 0) g = 0;
            norm += g * g;
        }
        if (norm < 1e-12) break;
        double t = step * (allowed + 1 - value) / norm;
        if (t <= 0) t = step * 0.01;
        for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
            int32_t c = aliveCols_.At(i);
            double u = multiplier_[c] + t * (1.0 - coverHits_[c]);
            multiplier_[c] = u > 0 ? u : 0;
        }
    }
    // Leave the best multipliers in place, with their reduced costs.
    for (int32_t i = 0; i < aliveCols_.Size(); ++i) multiplier_[aliveCols_.At(i)] = bestMultiplier_[aliveCols_.At(i)];
    for (int32_t i = 0; i < aliveRows_.Size(); ++i) {
        int32_t r = aliveRows_.At(i);
        double cost = 1.0;
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e)
            if (aliveCols_.Contains(rowCols_[e])) cost -= multiplier_[rowCols_[e]];
        reducedCost_[r] = cost;
    }
    Spend(entries);
    return best;
}

// Removes the live rows that no cover within allowed further rows can
// contain: with the row, the bound grows by its positive reduced cost.
bool CoverSearch::RemoveRowsBeyond(double bound, int32_t allowed) {
    bool removed = false;
    for (int32_t i = aliveRows_.Size() - 1; i >= 0; --i) {
        if (i >= aliveRows_.Size()) continue;
        int32_t r = aliveRows_.At(i);
        if (reducedCost_[r] > 0 && bound + reducedCost_[r] > allowed + 1e-6) {
            RemoveRow(r);
            removed = true;
        }
    }
    return removed;
}

// Bounds a node that may use at most limit rows in all. Returns 1 when the
// node cannot succeed, 0 when it must be branched on; *removed tells that
// rows were excluded and the node should be reduced again first, *needed how
// many more rows any cover of the node takes at least.
int32_t CoverSearch::Prune(int32_t limit, bool* removed, int32_t* needed) {
    *removed = false;
    int32_t allowed = limit - chosenCount_;
    int32_t bound = LowerBound();
    *needed = bound;
    Spend(aliveCols_.Size());
    if (bound > allowed) return 1;
    if (bound == allowed && RemoveRowsOutsideBound()) {
        *removed = true;
        return 0;
    }
    double lagrangian = LagrangianBound(allowed, depth_ <= 1 ? 300 : 40);
    int32_t rounded = static_cast<int32_t>(lagrangian - 1e-6) + 1;  // the next whole number above
    if (lagrangian > 0 && rounded > *needed) *needed = rounded;
    if (lagrangian > allowed + 1e-6) return 1;
    *removed = RemoveRowsBeyond(lagrangian, allowed);
    return 0;
}

// A cover chosen greedily (the row covering most columns first, lower number
// on ties), then stripped of rows it does not need. Returns its size.
int32_t CoverSearch::GreedyCover(char* into) {
    int32_t mark = trailSize_;
    for (int32_t r = 0; r < rows_; ++r) into[r] = 0;
    // Lazy greedy over a max-heap of (degree, -row): a popped row whose degree
    // has dropped since it was pushed goes back with its present degree.
    OwnedArray<int64_t> heap;
    if (!heap.Make(rows_)) return -1;
    int32_t heapSize = 0;
    auto keyOf = [this](int32_t r) { return (static_cast<int64_t>(rowDeg_[r]) << 32) | (0x7FFFFFFF - r); };
    auto push = [&](int64_t key) {
        int32_t at = heapSize++;
        while (at > 0 && heap[(at - 1) / 2] < key) {
            heap[at] = heap[(at - 1) / 2];
            at = (at - 1) / 2;
        }
        heap[at] = key;
    };
    auto pop = [&]() {
        int64_t top = heap[0], last = heap[--heapSize];
        int32_t at = 0;
        for (;;) {
            int32_t child = 2 * at + 1;
            if (child >= heapSize) break;
            if (child + 1 < heapSize && heap[child + 1] > heap[child]) ++child;
            if (heap[child] <= last) break;
            heap[at] = heap[child];
            at = child;
        }
        if (heapSize > 0) heap[at] = last;
        return top;
    };
    for (int32_t r = 0; r < rows_; ++r)
        if (aliveRows_.Contains(r) && rowDeg_[r] > 0) push(keyOf(r));
    while (aliveCols_.Size() > 0 && heapSize > 0) {
        int64_t key = pop();
        int32_t r = 0x7FFFFFFF - static_cast<int32_t>(key & 0xFFFFFFFF);
        if (!aliveRows_.Contains(r) || rowDeg_[r] == 0) continue;
        if (keyOf(r) != key) {
            push(keyOf(r));
            continue;
        }
        into[r] = 1;
        ChooseRow(r);
    }
    bool complete = aliveCols_.Size() == 0;
    Spend(rows_);
    UndoTo(mark);
    if (!complete) return -1;
    // Drop rows whose every column another chosen row covers too, highest
    // row first.
    OwnedArray<int32_t> coverCount;
    if (!coverCount.Make(cols_)) return -1;
    int32_t size = 0;
    for (int32_t r = 0; r < rows_; ++r) {
        if (!into[r]) continue;
        ++size;
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) coverCount[rowCols_[e]] += aliveCols_.Contains(rowCols_[e]);
    }
    for (int32_t r = rows_ - 1; r >= 0; --r) {
        if (!into[r]) continue;
        bool needed = false;
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1] && !needed; ++e)
            needed = aliveCols_.Contains(rowCols_[e]) && coverCount[rowCols_[e]] == 1;
        if (needed) continue;
        into[r] = 0;
        --size;
        for (int32_t e = rowStart_[r]; e < rowStart_[r + 1]; ++e) coverCount[rowCols_[e]] -= aliveCols_.Contains(rowCols_[e]);
    }
    return size;
}

// Branch and bound for the smallest number of rows; improves best_.
void CoverSearch::SearchSmallest() {
    if (stopped_) return;
    int32_t mark = trailSize_;
    ++depth_;
    for (;;) {
        if (!Reduce() || stopped_) break;
        if (aliveCols_.Size() == 0) {
            if (chosenCount_ < bestSize_) {
                bestSize_ = chosenCount_;
                KeepChosenAsBest();
            }
            break;
        }
        bool removed = false;
        int32_t needed = 0;
        if (Prune(bestSize_ - 1, &removed, &needed)) break;
        if (removed) continue;
        int32_t c = BranchColumn();
        for (int32_t r = BestRowOf(c); r >= 0 && chosenCount_ + needed < bestSize_ && bestSize_ > floor_ && !stopped_;
             r = BestRowOf(c)) {
            int32_t branch = trailSize_;
            ChooseRow(r);
            SearchSmallest();
            UndoTo(branch);
            RemoveRow(r);  // the later branches do without it
        }
        break;
    }
    UndoTo(mark);
    --depth_;
}

// True when the live rows can complete a cover of at most limit rows; the
// cover found is left in best_. The state is restored either way.
bool CoverSearch::SearchWithin(int32_t limit) {
    if (stopped_) return false;
    int32_t mark = trailSize_;
    ++depth_;
    bool found = false;
    for (;;) {
        if (!Reduce() || stopped_ || chosenCount_ > limit) break;
        if (aliveCols_.Size() == 0) {
            KeepChosenAsBest();
            found = true;
            break;
        }
        bool removed = false;
        int32_t needed = 0;
        if (Prune(limit, &removed, &needed)) break;
        if (removed) continue;
        int32_t c = BranchColumn();
        for (int32_t r = BestRowOf(c); r >= 0 && !found && !stopped_; r = BestRowOf(c)) {
            int32_t branch = trailSize_;
            ChooseRow(r);
            found = SearchWithin(limit);
            UndoTo(branch);
            RemoveRow(r);
        }
        break;
    }
    UndoTo(mark);
    --depth_;
    return found;
}

// Finds the chosen cover of the live part of the chart and adds its rows
// (with the rows chosen before) to answer. The state is restored.
bool CoverSearch::SolveCurrent(char* answer) {
    int32_t start = trailSize_;
    OwnedArray<int32_t> open;  // the undecided rows, highest first
    if (!open.Make(aliveRows_.Size())) return false;
    int32_t openCount = 0;
    for (int32_t r = rows_ - 1; r >= 0; --r)
        if (aliveRows_.Contains(r)) open[openCount++] = r;

    // The smallest size. A greedy cover bounds it from above and independent
    // columns from below; each size from the lower bound up is probed for a
    // while, and whatever is still open is left to branch and bound.
    int32_t greedy = GreedyCover(best_.data());
    if (greedy < 0) return false;
    for (int32_t i = 0; i < chosenCount_; ++i) best_[chosen_[i]] = 1;
    bestSize_ = chosenCount_ + greedy;
    // The lower bound: independent columns, or the Lagrangian bound when
    // that is higher.
    if (Reduce()) {
        floor_ = chosenCount_ + LowerBound();
        double lagrangian = LagrangianBound(bestSize_ - chosenCount_ - 1, 1000);
        int32_t rounded = chosenCount_ + static_cast<int32_t>(lagrangian - 1e-6) + 1;
        if (lagrangian > 0 && rounded > floor_) floor_ = rounded;
    } else {
        floor_ = 0;
    }
    UndoTo(start);
    while (floor_ < bestSize_ && !stopped_) {
        stopAt_ = work_ + budget_ / 8 < budget_ ? work_ + budget_ / 8 : budget_;
        bool found = SearchWithin(floor_);
        bool sliceEnded = stopped_;
        if (stopped_ && work_ <= budget_) stopped_ = false;
        stopAt_ = budget_;
        if (found) bestSize_ = floor_;
        else if (!sliceEnded) ++floor_;
        else break;
    }
    if (floor_ < bestSize_) SearchSmallest();

    // Among covers of that size, the smallest subset number: decide the rows
    // from the highest down, leaving each out whenever a cover of the
    // smallest size remains without it. best_ always holds such a cover.
    OwnedArray<char> witness;
    if (!witness.Make(rows_)) return false;
    for (int32_t r = 0; r < rows_; ++r) witness[r] = best_[r];
    for (int32_t i = 0; i < openCount && !stopped_; ++i) {
        int32_t r = open[i];
        if (witness[r]) {
            int32_t mark = trailSize_;
            RemoveRow(r);
            bool without = SearchWithin(bestSize_);
            UndoTo(mark);
            if (!without) {
                ChooseRow(r);
                continue;
            }
            for (int32_t k = 0; k < rows_; ++k) witness[k] = best_[k];
        }
        RemoveRow(r);
    }
    for (int32_t r = 0; r < rows_; ++r)
        if (witness[r]) answer[r] = 1;
    UndoTo(start);
    return true;
}

bool CoverSearch::Run() {
    if (!Build()) return false;
    limited_ = rows_ > 30;
    stopAt_ = budget_;
    for (int32_t c = 0; c < cols_; ++c) {
        if (colDeg_[c] == 0) return true;  // no cover at all: every row stays selected
    }
    OwnedArray<char> answer;
    OwnedArray<int32_t> group, queue;
    if (!answer.Make(rows_) || !group.Make(cols_) || !queue.Make(cols_)) return false;

    // Reductions that keep the chosen cover: rows in every cover, columns
    // covered whenever another one is, rows that a lower row covers.
    lexSafe_ = true;
    Reduce();
    lexSafe_ = false;
    for (int32_t i = 0; i < chosenCount_; ++i) answer[chosen_[i]] = 1;

    // The columns left fall apart into groups that share no row; each group
    // is solved on its own while the others are set aside. Sizes add up, and
    // so do the subset numbers, over disjoint rows.
    for (int32_t c = 0; c < cols_; ++c) group[c] = -1;
    int32_t groups = 0;
    for (int32_t i = 0; i < aliveCols_.Size(); ++i) {
        int32_t seed = aliveCols_.At(i);
        if (group[seed] >= 0) continue;
        int32_t head = 0, tail = 0;
        queue[tail++] = seed;
        group[seed] = groups;
        while (head < tail) {
            int32_t c = queue[head++];
            for (int32_t e = colStart_[c]; e < colStart_[c + 1]; ++e) {
                int32_t r = colRows_[e];
                if (!aliveRows_.Contains(r)) continue;
                for (int32_t f = rowStart_[r]; f < rowStart_[r + 1]; ++f) {
                    int32_t d = rowCols_[f];
                    if (!aliveCols_.Contains(d) || group[d] >= 0) continue;
                    group[d] = groups;
                    queue[tail++] = d;
                }
                Spend(rowStart_[r + 1] - rowStart_[r]);
            }
        }
        ++groups;
    }
    for (int32_t g = 0; g < groups; ++g) {
        int32_t mark = trailSize_;
        if (groups > 1) {
            for (int32_t i = aliveCols_.Size() - 1; i >= 0; --i) {
                if (i >= aliveCols_.Size()) continue;
                if (group[aliveCols_.At(i)] != g) RemoveCol(aliveCols_.At(i));
            }
            for (int32_t i = aliveRows_.Size() - 1; i >= 0; --i) {
                if (i >= aliveRows_.Size()) continue;
                if (rowDeg_[aliveRows_.At(i)] == 0) RemoveRow(aliveRows_.At(i));
            }
        }
        if (!SolveCurrent(answer.data())) return false;
        UndoTo(mark);
    }
    UndoTo(0);
    chart_.truncated = stopped_ ? 1 : 0;
    int32_t size = 0;
    for (int32_t k = 0; k < rows_; ++k) size += answer[k];
    if (size >= rows_) return true;  // all rows are needed: keep them all
    for (int32_t k = 0; k < rows_; ++k) chart_.selection.Put(k, answer[k]);
    return true;
}

}  // namespace

int SelectMinimumCover(PrimeChart& chart, int64_t workBudget) {
    CoverSearch search(chart, workBudget);
    return search.Run() ? 1 : 0;
}
