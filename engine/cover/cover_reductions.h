#ifndef TARVOLIN_ENGINE_COVER_COVER_REDUCTIONS_H
#define TARVOLIN_ENGINE_COVER_COVER_REDUCTIONS_H

#include <cstdint>

#include "engine/cover/cover_matrix.h"

// The reductions of the cover matrix that keep some smallest cover: a column
// with one live row makes that row chosen; a row with no live column, or
// whose live columns another row covers as well, is removed; a column that
// another column's every cover covers too is removed.
class CoverReductions {
public:
    // Which dominated rows may go.
    enum class TieRule {
        // A row goes for a row that covers more, or the same with a lower
        // number: some smallest cover stays.
        kAnySmallest,
        // A row goes only for a row with a lower number: the smallest cover
        // with the smallest subset number stays.
        kKeepLowestNumbers,
    };

    // Works on the matrix and spends on the meter (neither owned).
    CoverReductions(CoverMatrix& matrix, WorkMeter& meter) : m_(matrix), meter_(meter) {}
    // Returns false when storage is short.
    bool Make();

    // For Reduce: no earlier reduced state to start from.
    static constexpr int32_t kFromScratch = -1;

    // Applies the reductions until none applies or the meter stops. Returns
    // false when some live column can no longer be covered.
    //
    // reducedAt is a trail mark at which the matrix was fully reduced under
    // the same rule (Reduce had returned true with the meter running), with
    // nothing but removals since; or kFromScratch. From such a mark only the
    // rows that lost a column and the columns that lost a row since then can
    // have become dominated, so only they are tested again: a row keeps its
    // place while its own columns stay, since fewer rows cannot cover it
    // better, and a column likewise while its own rows stay.
    bool Reduce(TieRule rule = TieRule::kAnySmallest, int32_t reducedAt = kFromScratch);

private:
    // The steps of a pass of Reduce; each sets *changed when it changed the
    // matrix. everything: test every live row or column, not only the ones
    // marked touched.
    bool ChooseRowsOfSingleColumns(bool* changed);
    void RemoveEmptyAndDominatedRows(TieRule rule, bool everything, bool* changed);
    void RemoveDominatedColumns(bool everything, bool* changed);
    bool RowIsDominated(int32_t r, TieRule rule);
    void RemoveColumnsDominatedBy(int32_t c);
    // Marks the rows that lost a column and the columns that lost a row in
    // the removals since the mark; fresh clears the earlier marks first.
    void MarkTouchedSince(int32_t mark, bool fresh);

    CoverMatrix& m_;
    WorkMeter& meter_;
    StampMarks rowIsDominatedColumns_;   // RowIsDominated: the live columns of the row
    StampMarks dominatedByRows_;         // RemoveColumnsDominatedBy: the live rows of the column
    StampMarks touchedRows_, touchedColumns_;  // Reduce: the ones to test again
};

#endif
