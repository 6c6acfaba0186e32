// The driver of one search (its steps are listed in
// engine/cover/cover_search_internal.h): the whole problem reduced and split
// into groups, and each group's floor, probes and improving search, the
// groups in turn within the one budget.
#include "engine/cover/cover_search_internal.h"

#include "containers/array_table.h"

bool CoverSearch::Make(CoverAnswer* answer) {
    int32_t rows = problem_.rowCount, columns = problem_.columnCount;
    bool allocated = AllocateArrays([&](ArrayTable& t) {
        t.Add(&answer->chosen, rows);
        t.Add(&groupOf_, columns);
        t.Add(&groupOfRow_, rows);
        t.Add(&best_, rows);
        t.Add(&open_, rows);
        t.Add(&witness_, rows);
        t.Add(&trial_, rows);
        t.Add(&diveRows_, rows);
        t.Add(&queue_, columns);
        t.Add(&freeRows_, rows);
        isFree_.AddTo(t, rows);
        ringColumns_.AddTo(t, columns);
    });
    return allocated && m_.Build(problem_, &meter_) && reductions_.Make() && bounds_.Make() && heuristic_.Make();
}

bool CoverSearch::LocalSearchReady() {
    if (localMade_) return true;
    localMade_ = local_.Make();
    if (!localMade_) {
        options_.localSearchShareDivisor = 0;
        options_.localSearchReservePercent = 0;
        withoutLocalSearch_ = true;
    }
    return localMade_;
}

bool CoverSearch::Run(CoverAnswer* answer) {
    int32_t rows = problem_.rowCount;
    answer->size = 0;
    answer->cutShort = false;
    answer->work = 0;
    tieUndecided_ = false;
    answer->withoutLocalSearch = false;
    if (!Make(answer)) {
        answer->chosen.reset();
        return false;
    }
    uint8_t* chosen = answer->chosen.get();
    bool coverable = true;
    for (int32_t c = 0; c < m_.ColumnCount(); ++c) coverable = coverable && m_.ColumnDegree(c) > 0;
    if (coverable) {
        reductions_.Reduce(CoverReductions::TieRule::kKeepLowestNumbers);
        for (int32_t i = 0; i < m_.ChosenCount(); ++i) chosen[m_.ChosenAt(i)] = 1;
        int32_t groups = m_.SplitIntoGroups(groupOf_.get(), groupOfRow_.get(), queue_.get());
        // Every group's size counts the rows chosen before the groups.
        int32_t before = m_.ChosenCount();
        answer->lowerBound = before;
        for (int32_t g = 0; g < groups; ++g) {
            int32_t mark = m_.Mark();
            if (groups > 1) SetApartAllBut(g);
            int32_t groupBound = 0;
            if (!SolveGroup(chosen, &groupBound)) {
                answer->chosen.reset();
                return false;
            }
            answer->lowerBound += groupBound - before;
            m_.UndoTo(mark);
        }
        m_.UndoTo(0);
        answer->work = meter_.Spent();
        for (int32_t r = 0; r < rows; ++r) answer->size += chosen[r];
        // A size left unproven was cut short, whether or not the local
        // search after the improving one ended right at the budget.
        answer->cutShort = meter_.Stopped() || tieUndecided_ || answer->lowerBound < answer->size;
    }
    // No cover at all, or one that needs every row: every row is chosen.
    if (!coverable || answer->size >= rows) {
        for (int32_t r = 0; r < rows; ++r) chosen[r] = 1;
        answer->size = rows;
    }
    if (!coverable || answer->lowerBound > answer->size) answer->lowerBound = answer->size;
    answer->withoutLocalSearch = withoutLocalSearch_;
    return true;
}

// Removes every live column of another group, then the rows left empty.
void CoverSearch::SetApartAllBut(int32_t group) {
    m_.liveColumns.ForEachBackward([&](int32_t c) {
        if (groupOf_[c] != group) m_.RemoveColumn(c);
        return true;
    });
    m_.liveRows.ForEachBackward([&](int32_t r) {
        if (m_.RowDegree(r) == 0) m_.RemoveRow(r);
        return true;
    });
}

bool CoverSearch::SolveGroup(uint8_t* answer, int32_t* lowerBound) {
    int32_t start = m_.Mark();
    openCount_ = 0;
    for (int32_t r = m_.RowCount() - 1; r >= 0; --r)
        if (m_.liveRows.Contains(r)) open_[openCount_++] = r;

    int32_t greedy = GreedyCover(m_, meter_, best_.get());
    if (greedy < 0) return false;
    for (int32_t i = 0; i < m_.ChosenCount(); ++i) best_[m_.ChosenAt(i)] = 1;
    bestSize_ = m_.ChosenCount() + greedy;
    FindFloor();
    m_.UndoTo(start);
    ProbeSizesFromFloor();
    if (floor_ < bestSize_) DiveFromTheBest();
    bool finished = true;
    if (floor_ < bestSize_ && !ImproveInSliceThenSearchLocally()) finished = ImproveToTheEnd();
    // The size is proven when the floor reached it or the improving search
    // ran out of branches before the meter stopped it.
    *lowerBound = floor_ >= bestSize_ || (finished && !meter_.Stopped()) ? bestSize_ : floor_;
    if (options_.applyTieRule) {
        ApplyTieRule(answer);
    } else {
        for (int32_t r = 0; r < m_.RowCount(); ++r)
            if (best_[r]) answer[r] = 1;
    }
    m_.UndoTo(start);
    return true;
}

void CoverSearch::FindFloor() {
    if (!reductions_.Reduce()) {
        floor_ = 0;
        return;
    }
    int32_t chosen = m_.ChosenCount();
    floor_ = chosen + bounds_.IndependentColumns();
    // The Lagrangian bound, when that is higher; then the heuristic tries
    // the multipliers reached for a smaller cover than the greedy one.
    int stall = options_.floorStallSteps > 0 ? options_.floorStallSteps : options_.ascentStallSteps;
    double lagrangian = bounds_.Lagrangian(bestSize_ - chosen - 1, FloorSteps(), stall);
    int32_t rounded = chosen + CoverBounds::RoundUp(lagrangian);
    if (lagrangian > 0 && rounded > floor_) floor_ = rounded;
    TryHeuristic(bestSize_ - 1);
    // The local search from the heuristic's cover, whether or not that was
    // smaller than the greedy one: a first part of its share (it goes on
    // after the probes when they leave the size open).
    localSpent_ = 0;
    if (options_.localSearchShareDivisor > 0 && floor_ < bestSize_) {
        int64_t before = meter_.Spent();
        SearchLocally(meter_.Budget() / kLocalSearchFirstShareDivisor);
        localSpent_ = meter_.Spent() - before;
    }
}

// The floor's steps of ascent (see CoverSearchOptions); the scan that
// prices a step is charged when it is made.
int CoverSearch::FloorSteps() {
    int steps = options_.floorLagrangianSteps;
    if (options_.floorShareDivisor <= 0) return steps;
    int64_t perStep = kAscentColumnSteps * m_.liveColumns.Size();
    for (int32_t i = 0; i < m_.liveRows.Size(); ++i) perStep += m_.ColumnsOf(m_.liveRows.At(i)).Size();
    meter_.Spend(m_.liveRows.Size());
    if (perStep == 0) return steps;
    int64_t fit = meter_.Budget() / options_.floorShareDivisor / perStep;
    return fit < steps ? static_cast<int>(fit) : steps;
}

void CoverSearch::ProbeSizesFromFloor() {
    while (floor_ < bestSize_ && !meter_.Stopped()) {
        if (options_.lastProbeByImproving && floor_ == bestSize_ - 1) break;
        meter_.BeginSlice(meter_.Budget() / options_.probeSliceShare);
        improving_ = false;
        limit_ = floor_;
        bool found = Search(CoverReductions::kFromScratch);
        bool ranOut = meter_.EndSlice();
        if (found)
            bestSize_ = floor_;
        else if (!ranOut)
            ++floor_;
        else
            break;
    }
}

// With the local search: the improving search first in a slice, which
// settles the easy groups; when it runs out, the local search goes on from
// the best cover with the rest of its share, or with most of what is left
// when the gap is wide. Returns true when the improving search finished in
// its slice (its answer stands), false when it must run (again).
bool CoverSearch::ImproveInSliceThenSearchLocally() {
    if (options_.localSearchShareDivisor <= 0 || meter_.Stopped()) return false;
    meter_.BeginSlice(meter_.Budget() / kImproveFirstSliceDivisor);
    ImproveBest();
    if (!meter_.EndSlice()) return true;
    if (floor_ >= bestSize_ || meter_.Stopped()) return true;
    int64_t rest = meter_.Budget() / options_.localSearchShareDivisor - localSpent_;
    if (options_.wideGap > 0 && bestSize_ - floor_ > options_.wideGap)
        rest = (meter_.Budget() - meter_.Spent()) / 100 * kWideGapLocalSharePercent;
    if (rest > 0) SearchLocallyFromTheBest(rest);
    return floor_ >= bestSize_;
}

// The improving search with the rest of the budget; with a reserve for the
// local search (CoverSearchOptions::localSearchReservePercent) it stops
// short of it, and when it runs out the local search goes on from the best
// cover to the end of the budget. Returns true when the improving search
// ran out of branches (the best cover is a smallest one), as far as the
// meter tells.
bool CoverSearch::ImproveToTheEnd() {
    int64_t reserve = meter_.Budget() / 100 * options_.localSearchReservePercent;
    if (reserve <= 0) {
        ImproveBest();
        return true;
    }
    int64_t left = meter_.Budget() - reserve - meter_.Spent();
    if (left > 0) {
        meter_.BeginSlice(left);
        ImproveBest();
        if (!meter_.EndSlice()) return true;
    }
    if (floor_ < bestSize_ && !meter_.Stopped()) SearchLocallyFromTheBest(meter_.Budget() - meter_.Spent());
    return false;
}

void CoverSearch::ImproveBest() {
    improving_ = true;
    Search(CoverReductions::kFromScratch);
}
