#include "engine/cover/cover_bounds.h"

#include <algorithm>

#include "containers/array_table.h"

bool CoverBounds::Make() {
    int32_t rows = m_.RowCount(), columns = m_.ColumnCount();
    int64_t entries = 0;
    for (int32_t r = 0; r < rows; ++r) entries += m_.ColumnsOf(r).Size();
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&bucketHead_, rows + 2);
        t.Add(&bucketNext_, columns);
        t.Add(&independent_, columns);
        t.Add(&candidate_, columns);
        t.Add(&multiplier_, columns);
        t.Add(&bestMultiplier_, columns);
        t.Add(&direction_, columns);
        t.Add(&reducedCost_, rows);
        t.Add(&negativeRows_, rows);
        t.Add(&slotOfColumn_, columns);
        t.Add(&slotMultiplier_, columns);
        t.Add(&slotHits_, columns);
        t.Add(&liveRowStart_, rows + 1);
        t.Add(&liveRowSlots_, entries);
        takenRows_.AddTo(t, rows);
        independentRows_.AddTo(t, rows);
    });
    if (!allocated) return false;
    for (int32_t c = 0; c < columns; ++c) multiplier_[c] = 1.0 / m_.ColumnDegree(c);
    return true;
}

int32_t CoverBounds::RoundUp(double value) { return static_cast<int32_t>(value - kTolerance) + 1; }

int32_t CoverBounds::IndependentColumns() {
    const LiveSet& live = m_.liveColumns;
    int32_t columns = m_.ColumnCount();
    int32_t maxDegree = 0;
    for (int32_t i = 0; i < live.Size(); ++i)
        if (m_.ColumnDegree(live.At(i)) > maxDegree) maxDegree = m_.ColumnDegree(live.At(i));
    meter_.Spend(live.Size() + 2 * (columns + maxDegree));
    int32_t bound = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t d = 0; d <= maxDegree; ++d) bucketHead_[d] = -1;
        // Prepending reverses the order: descending numbers give ascending
        // buckets.
        for (int32_t i = 0; i < columns; ++i) {
            int32_t c = pass == 0 ? columns - 1 - i : i;
            if (!live.Contains(c)) continue;
            bucketNext_[c] = bucketHead_[m_.ColumnDegree(c)];
            bucketHead_[m_.ColumnDegree(c)] = c;
        }
        takenRows_.Begin();
        int32_t found = 0;
        int32_t* into = pass == 0 ? independent_.get() : candidate_.get();
        for (int32_t d = 0; d <= maxDegree; ++d) {
            for (int32_t c = bucketHead_[d]; c >= 0; c = bucketNext_[c]) {
                bool free = true;
                for (int32_t r : m_.RowsOf(c)) {
                    free = !m_.liveRows.Contains(r) || !takenRows_.IsMarked(r);
                    if (!free) break;
                }
                meter_.Spend(m_.RowsOf(c).Size());
                if (!free) continue;
                into[found++] = c;
                for (int32_t r : m_.RowsOf(c)) takenRows_.Mark(r);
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

bool CoverBounds::RemoveRowsOutsideIndependentSet() {
    independentRows_.Begin();
    for (int32_t i = 0; i < independentCount_; ++i) {
        IndexSpan rows = m_.RowsOf(independent_[i]);
        for (int32_t r : rows) independentRows_.Mark(r);
        meter_.Spend(rows.Size());
    }
    bool removed = false;
    m_.liveRows.ForEachBackward([&](int32_t r) {
        if (independentRows_.IsMarked(r)) return true;
        m_.RemoveRow(r);
        removed = true;
        return true;
    });
    return removed;
}

namespace {

// The reduced costs of four consecutive rows of a compact live part (their
// slots begin at slots + start[0], ..., start[4]), for multipliers by slot.
// Four chains of subtraction side by side keep the processor busy where one
// row's chain would wait on each subtraction; each row's terms are still
// taken in its own order, so every cost is exactly what one row at a time
// gives.
inline void ReducedCostsOfFour(const int32_t* slots, const int32_t* start, const double* u, double* cost) {
    const int32_t* s0 = slots + start[0];
    const int32_t* s1 = slots + start[1];
    const int32_t* s2 = slots + start[2];
    const int32_t* s3 = slots + start[3];
    int32_t n0 = start[1] - start[0], n1 = start[2] - start[1];
    int32_t n2 = start[3] - start[2], n3 = start[4] - start[3];
    int32_t common = std::min(std::min(n0, n1), std::min(n2, n3));
    double c0 = 1.0, c1 = 1.0, c2 = 1.0, c3 = 1.0;
    for (int32_t k = 0; k < common; ++k) {
        c0 -= u[s0[k]];
        c1 -= u[s1[k]];
        c2 -= u[s2[k]];
        c3 -= u[s3[k]];
    }
    for (int32_t k = common; k < n0; ++k) c0 -= u[s0[k]];
    for (int32_t k = common; k < n1; ++k) c1 -= u[s1[k]];
    for (int32_t k = common; k < n2; ++k) c2 -= u[s2[k]];
    for (int32_t k = common; k < n3; ++k) c3 -= u[s3[k]];
    cost[0] = c0;
    cost[1] = c1;
    cost[2] = c2;
    cost[3] = c3;
}

// The reduced cost of the i-th row of a compact live part, for multipliers
// by slot.
inline double ReducedCostOfRow(const int32_t* slots, const int32_t* start, int32_t i, const double* u) {
    double cost = 1.0;
    for (int32_t k = start[i]; k < start[i + 1]; ++k) cost -= u[slots[k]];
    return cost;
}

}  // namespace

int64_t CoverBounds::CompactLivePart() {
    const LiveSet& rows = m_.liveRows;
    const LiveSet& columns = m_.liveColumns;
    for (int32_t i = 0; i < columns.Size(); ++i) {
        int32_t c = columns.At(i);
        slotOfColumn_[c] = i;
        slotMultiplier_[i] = multiplier_[c];
    }
    int64_t entries = 0;
    int32_t k = 0;
    liveRowStart_[0] = 0;
    for (int32_t i = 0; i < rows.Size(); ++i) {
        IndexSpan span = m_.ColumnsOf(rows.At(i));
        for (int32_t c : span)
            if (columns.Contains(c)) liveRowSlots_[k++] = slotOfColumn_[c];
        liveRowStart_[i + 1] = k;
        entries += span.Size();
    }
    return entries;
}

// The subgradient ascent. It runs on the compact copy of the live part, in
// the live orders of rows and columns, so that its sums are the same as over
// the matrix itself.
double CoverBounds::Lagrangian(int32_t allowed, int iterations) {
    return Lagrangian(allowed, iterations, stallSteps_);
}

double CoverBounds::Lagrangian(int32_t allowed, int iterations, int stallSteps) {
    int32_t rowCount = m_.liveRows.Size(), columnCount = m_.liveColumns.Size();
    // The best value so far starts below every bound that says anything
    // (no cover has fewer than no rows).
    double best = -1.0;
    double step = kFirstStep;
    int sinceBetter = 0;
    int64_t entries = CompactLivePart();
    meter_.Spend(entries + columnCount);
    int64_t columnSteps = deflection_ > 0 ? kDeflectedAscentColumnSteps : kAscentColumnSteps;
    for (int it = 0; it < iterations; ++it) {
        meter_.Spend(entries + columnSteps * columnCount);
        double value = ValueAndHits(rowCount, columnCount);
        if (value > best + kBetterBy) {
            best = value;
            sinceBetter = 0;
            for (int32_t i = 0; i < columnCount; ++i) bestMultiplier_[i] = slotMultiplier_[i];
        } else if (++sinceBetter >= stallSteps) {
            step /= 2;
            sinceBetter = 0;
        }
        if (best > allowed + kTolerance || step < kSmallestStep) break;
        if (!StepToward(allowed + 1, value, step, columnCount, it == 0)) break;
    }
    KeepBestMultipliers(rowCount, columnCount);
    return best;
}

double CoverBounds::ValueAndHits(int32_t rowCount, int32_t columnCount) {
    const double* u = slotMultiplier_.get();
    int32_t* hits = slotHits_.get();
    const int32_t* slots = liveRowSlots_.get();
    const int32_t* start = liveRowStart_.get();
    // Within the ascent each live row's reduced cost, by live position, is
    // kept where the rows' reduced costs go at its end.
    double* rowCost = reducedCost_.get();
    int32_t* negative = negativeRows_.get();
    double value = 0.0;
    for (int32_t i = 0; i < columnCount; ++i) {
        value += u[i];
        hits[i] = 0;
    }
    // The rows of negative reduced cost, listed without a branch per row
    // (its sign is what the processor cannot guess), then taken in row
    // order.
    int32_t i = 0;
    for (; i + 4 <= rowCount; i += 4) ReducedCostsOfFour(slots, start + i, u, rowCost + i);
    for (; i < rowCount; ++i) rowCost[i] = ReducedCostOfRow(slots, start, i, u);
    int32_t negativeCount = 0;
    for (i = 0; i < rowCount; ++i) {
        negative[negativeCount] = i;
        negativeCount += rowCost[i] < 0;
    }
    for (int32_t n = 0; n < negativeCount; ++n) {
        int32_t row = negative[n];
        value += rowCost[row];
        for (int32_t k = start[row]; k < start[row + 1]; ++k) ++hits[slots[k]];
    }
    return value;
}

bool CoverBounds::StepToward(int32_t target, double value, double step, int32_t columnCount, bool first) {
    if (deflection_ > 0) return DeflectedStepToward(target, value, step, columnCount, first);
    double* u = slotMultiplier_.get();
    const int32_t* hits = slotHits_.get();
    // The subgradient is whole, so its squared norm is summed exactly in
    // integers: the same value as in doubles, in any order. A multiplier at
    // zero that the subgradient would push below zero stays, so its part
    // does not count.
    int64_t squares = 0;
    for (int32_t i = 0; i < columnCount; ++i) {
        int64_t g = 1 - hits[i];
        squares += g < 0 && u[i] <= 0 ? 0 : g * g;
    }
    // A zero subgradient (each live column covered by exactly one row of
    // negative reduced cost, or by more with its multiplier at zero): no
    // step would move the multipliers.
    if (squares == 0) return false;
    double norm = static_cast<double>(squares);
    double t = step * (target - value) / norm;
    if (t <= 0) t = step * kPastTargetStepShare;
    for (int32_t i = 0; i < columnCount; ++i) {
        double next = u[i] + t * (1.0 - hits[i]);
        u[i] = next > 0 ? next : 0;
    }
    return true;
}

// The step along the deflected direction d: d = g + beta * d, where g is
// the subgradient (its parts that would push a multiplier at zero below it
// left out, as in the plain step) and beta = deflection * -(g.d) / (d.d)
// when the new subgradient turns back against the direction (g.d < 0), else
// 0: the zigzag of plain steps, each undoing part of the one before, is
// damped. The new direction's squared norm, g.g + 2 beta g.d + beta^2 d.d,
// comes from the sums of the first pass, so that the direction is made
// where the multipliers move.
// A column's part of the subgradient, 1 - hits, or 0 where it would push a
// multiplier at zero below it; without a branch, the sign being what the
// processor cannot guess.
static inline double ProjectedSubgradient(int32_t hits, double u) {
    double g = 1.0 - hits;
    return g * static_cast<double>((hits <= 1) | (u > 0));
}

bool CoverBounds::DeflectedStepToward(int32_t target, double value, double step, int32_t columnCount, bool first) {
    double* u = slotMultiplier_.get();
    double* d = direction_.get();
    const int32_t* hits = slotHits_.get();
    if (first) {
        for (int32_t i = 0; i < columnCount; ++i) d[i] = 0;
    }
    // The sums in four parts side by side (each in its own order, so that
    // the result is the same on every run), which keeps the processor busy
    // where one chain of additions would wait on each. The subgradient's
    // parts are whole numbers, so its squared norm is exact.
    double squares[4] = {0, 0, 0, 0}, gd[4] = {0, 0, 0, 0}, dd[4] = {0, 0, 0, 0};
    int32_t i = 0;
    for (; i + 4 <= columnCount; i += 4) {
        for (int k = 0; k < 4; ++k) {
            double g = ProjectedSubgradient(hits[i + k], u[i + k]);
            squares[k] += g * g;
            gd[k] += g * d[i + k];
            dd[k] += d[i + k] * d[i + k];
        }
    }
    for (; i < columnCount; ++i) {
        double g = ProjectedSubgradient(hits[i], u[i]);
        squares[0] += g * g;
        gd[0] += g * d[i];
        dd[0] += d[i] * d[i];
    }
    double gg = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    double gdSum = (gd[0] + gd[1]) + (gd[2] + gd[3]);
    double ddSum = (dd[0] + dd[1]) + (dd[2] + dd[3]);
    // A zero subgradient: the multipliers are the best there are.
    if (gg == 0) return false;
    double beta = gdSum < 0 && ddSum > 0 ? -deflection_ * gdSum / ddSum : 0;
    double norm = gg + 2 * beta * gdSum + beta * beta * ddSum;
    if (norm <= 0) norm = gg;
    double t = step * (target - value) / norm;
    if (t <= 0) t = step * kPastTargetStepShare;
    for (i = 0; i < columnCount; ++i) {
        double g = ProjectedSubgradient(hits[i], u[i]);
        double direction = g + beta * d[i];
        d[i] = direction;
        double next = u[i] + t * direction;
        u[i] = next > 0 ? next : 0;
    }
    return true;
}

void CoverBounds::KeepBestMultipliers(int32_t rowCount, int32_t columnCount) {
    const int32_t* slots = liveRowSlots_.get();
    const int32_t* start = liveRowStart_.get();
    for (int32_t i = 0; i < columnCount; ++i) multiplier_[m_.liveColumns.At(i)] = bestMultiplier_[i];
    for (int32_t i = 0; i < rowCount; ++i)
        reducedCost_[m_.liveRows.At(i)] = ReducedCostOfRow(slots, start, i, bestMultiplier_.get());
    meter_.Spend(start[rowCount]);
}

bool CoverBounds::RemoveRowsBeyond(double bound, int32_t allowed) {
    bool removed = false;
    m_.liveRows.ForEachBackward([&](int32_t r) {
        if (reducedCost_[r] > 0 && bound + reducedCost_[r] > allowed + kTolerance) {
            m_.RemoveRow(r);
            removed = true;
        }
        return true;
    });
    return removed;
}

CoverBounds::Verdict CoverBounds::Bound(int32_t allowed, int lagrangianIterations, int32_t* needed) {
    int32_t bound = IndependentColumns();
    *needed = bound;
    meter_.Spend(m_.liveColumns.Size());
    if (bound > allowed) return Verdict::kHopeless;
    if (bound == allowed && RemoveRowsOutsideIndependentSet()) return Verdict::kReduceAgain;
    double lagrangian = Lagrangian(allowed, lagrangianIterations);
    if (lagrangian > 0 && RoundUp(lagrangian) > *needed) *needed = RoundUp(lagrangian);
    if (lagrangian > allowed + kTolerance) return Verdict::kHopeless;
    return RemoveRowsBeyond(lagrangian, allowed) ? Verdict::kExcludedByBound : Verdict::kBranch;
}
