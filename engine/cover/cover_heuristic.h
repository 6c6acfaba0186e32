#ifndef TARVOLIN_ENGINE_COVER_COVER_HEURISTIC_H
#define TARVOLIN_ENGINE_COVER_COVER_HEURISTIC_H

#include <cstdint>
#include <memory>

#include "engine/cover/cover_matrix.h"
#include "engine/cover/indexed_heap.h"

// A cover of the live part of the matrix chosen greedily: the row covering
// the most live columns first (the lower number on ties), then stripped of
// the rows it does not need, highest row first. Sets into[r] to 1 for its
// rows and 0 for every other row of the matrix (into has RowCount()
// entries); the rows chosen before are not included. The matrix is left as
// it was. Returns the cover's size, or -1 when the live rows cover not every
// live column or storage is short.
int32_t GreedyCover(CoverMatrix& matrix, WorkMeter& meter, uint8_t* into);

// The Lagrangian heuristic: a cover of the live part chosen greedily by the
// reduced costs of column multipliers u (those of CoverBounds). A row's
// score is its reduced cost over the columns it would newly cover, g =
// 1 - sum of u over them, divided by their number m when g is positive and
// times it otherwise; the lowest score goes first (the lower number on
// ties). The cover is then stripped of the rows it does not need, highest
// row first. It works on the matrix and spends on the meter (neither owned).
class LagrangianGreedy {
public:
    LagrangianGreedy(CoverMatrix& matrix, WorkMeter& meter) : m_(matrix), meter_(meter) {}
    // Returns false when storage is short.
    bool Make();
    // Sets into[r] to 1 for the cover's rows and 0 for every other row (into
    // has RowCount() entries); the rows chosen before are not included.
    // Returns its size, or -1 when the live rows cover not every live column.
    int32_t Run(const double* u, uint8_t* into);
    // Local search on a cover of the live part of the given size, with no
    // redundant row (as Run gives): a row outside it is added whenever that
    // lets two or more of its rows go (the highest first), until no row
    // does. Returns the size reached.
    int32_t AddOneDropTwo(uint8_t* cover, int32_t size);
    // Local search for a cover of the same size without row `out`, which
    // must already be removed from the live rows: out and one other row of
    // the cover make way for two live rows outside it that cover what the
    // two covered alone. cover holds a cover of the live part with out in
    // it (other entries, such as chosen rows, are left alone). Returns true
    // and makes the exchange in cover when one exists, else leaves it as it
    // was and returns false.
    bool ExchangeTwoForTwo(uint8_t* cover, int32_t out);

private:
    // Run: the score of row r for its present cost_ and gain_.
    double Score(int32_t r) const;
    // Sets coverCount_ of every live column to the number of live rows of
    // the cover that cover it, and coverSum_ to the sum of their numbers
    // (modulo 2^32, which is the row itself when one covers it). Returns the
    // matrix entries it read.
    int64_t CountCover(const uint8_t* cover);
    // AddOneDropTwo: whether adding row x could let two rows of the cover
    // go. Adds the matrix entries it read to *work.
    bool MayLetTwoGo(int32_t x, int64_t* work);
    // ExchangeTwoForTwo, for one partner: two live rows outside the cover
    // that together cover the needCount columns of need_ (marked in
    // needColumns_), the first of them covering need_[0]. Returns true with
    // them in *first and *second. Adds the matrix entries it read to *work.
    bool FindIncomingPair(const uint8_t* cover, int32_t needCount, int32_t* first, int32_t* second, int64_t* work);
    // The same, once the first row is chosen: the second, the first that
    // covers every needed column the first leaves, or -1 (also when the
    // first leaves none: it alone would make the cover smaller).
    int32_t SecondIncoming(const uint8_t* cover, int32_t first, int32_t needCount, int64_t* work);

    CoverMatrix& m_;
    WorkMeter& meter_;
    // Run: the rows that would still cover something, by score (the lowest
    // first, then the lowest row; the levels its sifts pass are charged as
    // steps), each row's newly coverable columns and their reduced cost, the
    // columns covered so far, and how many chosen rows cover each column.
    IndexedHeap heap_;
    std::unique_ptr<int32_t[]> gain_, coverCount_;
    std::unique_ptr<double[]> cost_;
    std::unique_ptr<uint8_t[]> covered_;
    // AddOneDropTwo: the rows it let go for the present candidate, and per
    // column the sum of the numbers of the cover's rows covering it.
    std::unique_ptr<int32_t[]> dropped_;
    std::unique_ptr<uint32_t[]> coverSum_;
    // ExchangeTwoForTwo: the columns the two leaving rows covered alone (a
    // list and marks).
    std::unique_ptr<int32_t[]> need_;
    StampMarks needColumns_;
    // Marks for one local search at a time: the columns of the row coming in
    // (AddOneDropTwo's candidate, ExchangeTwoForTwo's first row); rows
    // (AddOneDropTwo: the owners tested; ExchangeTwoForTwo: the rows of the
    // second column its first row leaves).
    StampMarks incomingColumns_, rowMarks_;
};

#endif
