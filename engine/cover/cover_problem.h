#ifndef TARVOLIN_ENGINE_COVER_COVER_PROBLEM_H
#define TARVOLIN_ENGINE_COVER_COVER_PROBLEM_H

#include <cstdint>
#include <memory>

// A set-covering problem: choose rows so that every column is covered by at
// least one chosen row. Row r covers the columns
// rowColumns[rowStart[r]] .. rowColumns[rowStart[r + 1] - 1], each column
// once. The problem owns its two arrays.
struct CoverProblem {
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    std::unique_ptr<int32_t[]> rowStart;    // rowCount + 1 offsets, rowStart[0] = 0
    std::unique_ptr<int32_t[]> rowColumns;  // rowStart[rowCount] column numbers

    // Makes room for the given sizes (rowStart zeroed). Returns false when
    // the storage could not be allocated.
    bool Allocate(int32_t rows, int32_t columns, int64_t entries);
};

// The rows a search chose. The answer owns its flags.
struct CoverAnswer {
    std::unique_ptr<uint8_t[]> chosen;  // one flag per row, 1 when chosen
    int32_t size = 0;                   // number of chosen rows
    // The work limit stopped the search first, or the tie pass left a row
    // it could not decide within its share of the budget: the cover may
    // not be the one a search to the end gives.
    bool cutShort = false;
    int32_t lowerBound = 0;             // no cover has fewer rows (size itself when proven)
    int64_t work = 0;                   // the steps the search spent
    // A budget per group was asked for, but the groups' storage ran short
    // and the whole problem was searched at once: the same cover when the
    // search ends within its budget, maybe another when it is cut short.
    bool wholeForShortage = false;
    // The local search's storage could not be had and the search went on
    // without it: the same cover when the search ends within its budget
    // (or its tie pass does), maybe a larger one when it is cut short.
    bool withoutLocalSearch = false;
};

#endif
