#include "engine/cover/cover_problem.h"

#include "containers/new_array.h"

bool CoverProblem::Allocate(int32_t rows, int32_t columns, int64_t entries) {
    rowStart = NewArray<int32_t>(static_cast<int64_t>(rows) + 1);
    rowColumns = NewArray<int32_t>(entries);
    if (!rowStart || !rowColumns) {
        rowStart.reset();
        rowColumns.reset();
        rowCount = columnCount = 0;
        return false;
    }
    rowCount = rows;
    columnCount = columns;
    return true;
}
