#ifndef TARVOLIN_ENGINE_COVER_COVER_LOCAL_SEARCH_H
#define TARVOLIN_ENGINE_COVER_COVER_LOCAL_SEARCH_H

#include <cstdint>
#include <memory>

#include "engine/cover/cover_matrix.h"
#include "engine/cover/indexed_heap.h"

// A local search for smaller covers of the live part of the matrix, by
// column weighting with configuration checking (the weighting local search
// of the unicost covering literature). It keeps a selection one row smaller
// than the best cover found, which leaves some columns uncovered, and moves
// it one row out and one row in at a time:
//  - out: the row of the selection whose columns covered by it alone weigh
//    least (the oldest move first on ties), never the row that came in last;
//  - in: among the rows of an uncovered column drawn at random, the row whose
//    uncovered columns weigh most (the oldest move first on ties), among those
//    whose neighbourhood (the rows sharing a column with it) moved since it
//    went out, so that the search does not undo its own move at once;
// and after each move every column left uncovered weighs one more, so that
// the columns that are hard to cover pull the selection toward them. Once
// the selection covers every column it is the best, and a row goes. The
// draws come from a generator seeded by the caller (from the problem, never
// from time or addresses), so the search is the same on every machine.
class CoverLocalSearch {
public:
    // Works on the matrix and spends on the meter (neither owned).
    CoverLocalSearch(CoverMatrix& matrix, WorkMeter& meter) : m_(matrix), meter_(meter) {}
    // Returns false when storage is short.
    bool Make();

    // Looks for a cover of the live part with fewer rows than limit, from
    // the live rows flagged in cover (a flag per row of the matrix; they
    // need not cover the live part: the columns they leave are covered
    // first), for at most steps steps of work or until the meter stops, and
    // stops at once at a cover of target rows. Flags of rows that are not
    // live are left alone, and the rows chosen before are not counted.
    // Returns the size of the smallest cover it found, with its rows flagged
    // in cover, or -1, with cover as it was, when it found none smaller than
    // limit. The matrix is left as it was.
    int32_t Improve(uint8_t* cover, int32_t limit, int32_t target, int64_t steps, uint64_t seed);
    // Whether the last run of Improve can go on: it started, and the live
    // part is the one it ran on (the caller's matrix is as it was then).
    // Its check is spent on the meter.
    bool CanContinue();
    // Goes on with that run for at most steps steps more, with its weights,
    // its selection and its draws where they were; returns as Improve does,
    // the smallest cover of the whole run counting.
    int32_t Continue(uint8_t* cover, int32_t limit, int32_t target, int64_t steps);

private:
    // The order of the selection's rows for going out: the greatest score
    // (the least weight lost) first, then the oldest move.
    struct Rank {
        int64_t score;
        int64_t stamp;
        bool operator<(const Rank& other) const {
            return score > other.score || (score == other.score && stamp < other.stamp);
        }
        bool operator==(const Rank& other) const { return score == other.score && stamp == other.stamp; }
    };

    // Steps of Improve, each adding the entries it reads or writes to the
    // work: the compact copy of the live part with the starting
    // selection; a row in or out of the selection, with the marks of the
    // columns it changed (Touch); the weighting of the uncovered columns;
    // the row to bring in for a column.
    void CompactLivePart(const uint8_t* cover);
    int32_t Run(uint8_t* cover, int32_t limit, int32_t target, int64_t steps);
    void Add(int32_t r);
    void Remove(int32_t r);
    void Touch(int32_t r);
    void WeighUncovered();
    int32_t IncomingFor(int32_t j);
    bool MayComeIn(int32_t x);
    // The weight a row outside the selection would bring in: the weights
    // of its uncovered columns, each its weight when it was uncovered plus
    // the weighings since.
    int64_t Gain(int32_t x) const { return score_[x] + uncoveredIn_[x] * weighings_; }
    // The uncovered columns' list.
    void Uncover(int32_t j);
    void Cover(int32_t j);
    // The next draw of the generator (splitmix64).
    uint64_t Draw();
    // Charges the work counted since the last charge to the meter.
    void Charge();

    CoverMatrix& m_;
    WorkMeter& meter_;

    // The live part, compact: local rows 0 .. rows_-1 (liveRow_ gives the
    // matrix's row of each, localOfRow_ the local row of a matrix row),
    // local columns 0 .. columns_-1 (liveColumn_ and slotOfColumn_ the
    // same), each row's columns (rowStart_, rowColumns_) and each column's
    // rows (columnStart_, columnRows_). The maps of matrix rows and columns
    // hold stale numbers for those not live in the run.
    int32_t rows_ = 0, columns_ = 0;
    std::unique_ptr<int32_t[]> liveRow_, localOfRow_, liveColumn_, slotOfColumn_;
    std::unique_ptr<int32_t[]> rowStart_, rowColumns_, columnStart_, columnRows_;
    // Search state, by local row: in the selection or not (and in the best
    // cover), its score (in the selection, less the weight of the columns it
    // alone covers; outside it, the part of its gain that does not grow with
    // the weighings, see Gain), its uncovered columns (0 in the selection),
    // the number of its last move (-1 before it moved); by local column: the
    // rows of the selection covering it, the sum of their local numbers (the
    // one row itself when one covers it), its weight (while uncovered, its
    // weight when it was uncovered, at the weighing uncoveredSince_), the
    // number of the last move of a row covering it; the uncovered columns (a
    // list with each one's place); the weighings so far. The weighing of
    // every uncovered column after each move thus costs nothing but the
    // count.
    std::unique_ptr<uint8_t[]> selected_, best_;
    std::unique_ptr<int64_t[]> score_, stamp_, weight_, uncoveredSince_, changedAt_;
    std::unique_ptr<int32_t[]> uncoveredIn_, coverCount_, coverSum_, uncovered_, uncoveredAt_;
    int64_t weighings_ = 0;
    int32_t uncoveredCount_ = 0;
    int32_t selectedCount_ = 0;
    int64_t moves_ = 0;
    // The run: whether one started (and can go on), its smallest cover (-1
    // before one), the row that came in last.
    bool started_ = false;
    int32_t runBest_ = -1;
    int32_t lastIn_ = -1;
    // The selection's rows by Rank, for the row to take out.
    IndexedHeapOf<Rank> members_;
    // Work not yet charged: entries of moves (and the heap's levels, which
    // members_ counts).
    int64_t moveWork_ = 0;
    uint64_t generator_ = 0;  // the draws' state
};

#endif
