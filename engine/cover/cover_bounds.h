#ifndef TARVOLIN_ENGINE_COVER_COVER_BOUNDS_H
#define TARVOLIN_ENGINE_COVER_COVER_BOUNDS_H

#include <cstdint>
#include <memory>

#include "engine/cover/cover_matrix.h"
#include "engine/cover/cover_search_options.h"

// Lower bounds on the number of further rows that any cover of the live part
// of the matrix needs, and the rows they exclude from a cover of a given
// size:
//  - independent columns: live columns no two of which share a live row each
//    need a row of their own;
//  - the Lagrangian bound: for multipliers u >= 0 on the live columns,
//    sum(u) + sum over live rows of min(0, 1 - u(row)) is at most the
//    number of rows any cover needs (u(row) is the sum of u over the row's
//    live columns; 1 - u(row) is the row's reduced cost).
class CoverBounds {
public:
    // Works on the matrix and spends on the meter (neither owned); every
    // ascent halves its step after stallSteps steps without a better value
    // (unless the call says otherwise) and, with deflection above 0, steps
    // along the subgradient deflected by the step before (see
    // CoverSearchOptions::ascentDeflection).
    CoverBounds(CoverMatrix& matrix, WorkMeter& meter, int stallSteps = kAscentStallSteps, double deflection = 0)
        : m_(matrix), meter_(meter), stallSteps_(stallSteps), deflection_(deflection) {}
    // Returns false when storage is short. Starts the multipliers at
    // 1 / (rows of the column).
    bool Make();

    // The size of a set of independent live columns, chosen greedily fewest
    // rows first; the better of two orders among equals (descending and
    // ascending column number) counts. The set is kept for the next call of
    // RemoveRowsOutsideIndependentSet.
    int32_t IndependentColumns();
    // When the rows still allowed equal the independent-column bound, a cover
    // can afford only one row per independent column: removes every live row
    // that covers none of them. Returns true when a row was removed.
    bool RemoveRowsOutsideIndependentSet();

    // The Lagrangian bound after at most `iterations` steps of subgradient
    // ascent aimed at allowed + 1 (a value above allowed proves that no cover
    // within allowed rows exists). The multipliers carry over between calls.
    // Leaves the multipliers of the best value found in place, with the rows'
    // reduced costs for them. Returns that value. The second form halves the
    // step after stallSteps steps without a better value, in place of the
    // constructor's.
    double Lagrangian(int32_t allowed, int iterations);
    double Lagrangian(int32_t allowed, int iterations, int stallSteps);
    // Removes the live rows that no cover within allowed further rows can
    // contain: taking the row raises the bound by its positive reduced cost.
    // Uses the reduced costs of the last Lagrangian call. Returns true when a
    // row was removed.
    bool RemoveRowsBeyond(double bound, int32_t allowed);

    // What a node that may choose at most `allowed` further rows can hope for.
    enum class Verdict {
        kHopeless,     // no cover within allowed rows exists
        kReduceAgain,  // rows were excluded: reduce the node and bound it again
        // Rows the Lagrangian bound rules out were excluded: reduce the node
        // again. The bound still holds for what is left, and with the same
        // multipliers its value is the same (the rows that went added
        // nothing to it), so unless the reduction changes more it is not
        // worth computing again: branch.
        kExcludedByBound,
        kBranch,       // branch on it
    };
    // Bounds the node with both bounds (the cheap one first); *needed gets
    // the number of further rows any cover of it takes at least.
    Verdict Bound(int32_t allowed, int lagrangianIterations, int32_t* needed);

    // The multipliers of the last Lagrangian call, by column.
    const double* Multipliers() const { return multiplier_.get(); }
    // The reduced cost of live row r for them.
    double ReducedCost(int32_t r) const { return reducedCost_[r]; }

    // The smallest whole number not below a Lagrangian value.
    static int32_t RoundUp(double value);

private:
    // A reduced cost or a bound within this of a whole number counts as
    // that number: the sums carry rounding error.
    static constexpr double kTolerance = 1e-6;
    // The ascent's step length, the share of the way to its target that a
    // step would go were the value linear: the whole way at first, halved
    // after stallSteps_ steps without a better value, and the ascent stops
    // once it is below kSmallestStep.
    static constexpr double kFirstStep = 1.0;
    static constexpr double kSmallestStep = 1e-4;
    // A value counts as better than the best so far only when it is above
    // it by more than this: a smaller rise is the rounding of the sums, and
    // taking it for progress would keep a stalled ascent from halving its
    // step.
    static constexpr double kBetterBy = 1e-9;
    // When the value is at or past the target, the step toward the target
    // would go backwards; a step of this share of the step length goes
    // along the subgradient instead. (It cannot happen while the ascent
    // stops once its best value passes the allowed rows, the target being
    // one more; kept as a guard.)
    static constexpr double kPastTargetStepShare = 0.01;

    // Copies the live part for Lagrangian: each live column gets a slot
    // (its position among the live columns) holding its multiplier, and each
    // live row, in live order, the slots of its live columns in row order.
    // Returns the entries of the live rows in the matrix (live columns or
    // not), which is what a pass over them costs on the meter.
    int64_t CompactLivePart();
    // Steps of Lagrangian, over the compact live part of rowCount rows and
    // columnCount columns:
    //  - the bound's value for the multipliers by slot; per slot, the number
    //    of rows of negative reduced cost that cover it (slotHits_, the
    //    subgradient being 1 - hits); and each row's reduced cost by live
    //    position, in reducedCost_;
    double ValueAndHits(int32_t rowCount, int32_t columnCount);
    //  - a subgradient step of the multipliers by slot, of the given length
    //    toward the target value; false, with nothing moved, when the
    //    subgradient is zero. With deflection, the step goes along the
    //    direction kept in direction_, which the first step of an ascent
    //    (first) sets to the subgradient and each later one deflects;
    bool StepToward(int32_t target, double value, double step, int32_t columnCount, bool first);
    bool DeflectedStepToward(int32_t target, double value, double step, int32_t columnCount, bool first);
    //  - the best multipliers put back by column, with the rows' reduced
    //    costs for them by row.
    void KeepBestMultipliers(int32_t rowCount, int32_t columnCount);

    CoverMatrix& m_;
    WorkMeter& meter_;
    int stallSteps_;
    double deflection_;
    // IndependentColumns: columns bucketed by live degree, the rows taken.
    std::unique_ptr<int32_t[]> bucketHead_, bucketNext_;
    std::unique_ptr<int32_t[]> independent_, candidate_;
    int32_t independentCount_ = 0;
    StampMarks takenRows_;
    // RemoveRowsOutsideIndependentSet: rows of the independent columns.
    StampMarks independentRows_;
    // Lagrangian: the multipliers (by column) and the rows' reduced costs
    // (by row), which outlive a call; within a call, by slot, the
    // multipliers, the best ones, and the rows of negative reduced cost
    // covering each column, and the compact live part.
    std::unique_ptr<double[]> multiplier_, reducedCost_;
    std::unique_ptr<double[]> slotMultiplier_, bestMultiplier_, direction_;
    std::unique_ptr<int32_t[]> slotOfColumn_, slotHits_;
    std::unique_ptr<int32_t[]> liveRowStart_, liveRowSlots_;
    // Lagrangian, within a step: the live positions of the rows of negative
    // reduced cost.
    std::unique_ptr<int32_t[]> negativeRows_;
};

#endif
