/*
 * Allocates a covering problem's two arrays together and sets its counts, both zero on failure.
 */
#include "engine/cover/cover_problem.h"

#include "containers/array_table.h"

bool CoverProblem::Allocate(int32_t rows, int32_t columns, int64_t entries) {
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        // Widened before the addition, so the largest int32_t row count cannot overflow.
        t.Add(&rowStart, static_cast<int64_t>(rows) + 1);
        t.Add(&rowColumns, entries);
    });
    rowCount = allocated ? rows : 0;
    columnCount = allocated ? columns : 0;
    return allocated;
}
