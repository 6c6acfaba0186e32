#ifndef TARVOLIN_ENGINE_COVER_WORK_METER_H
#define TARVOLIN_ENGINE_COVER_WORK_METER_H

#include <cstdint>

// What a live column costs in one step of the Lagrangian ascent (its
// multiplier summed and moved, its subgradient squared, its count cleared),
// in steps: about eight entries' worth. With this weight the work limit takes
// the same time at every chart size; counted as one step, the small random
// charts (11 variables) ran 10 to 20% longer than the large ones (14).
constexpr int64_t kAscentColumnSteps = 8;

// What a live column costs in one deflected step of the ascent
// (CoverSearchOptions::ascentDeflection): the same work and the direction's,
// in loops without a branch per column.
constexpr int64_t kDeflectedAscentColumnSteps = 6;

// What the local search on covers (cover_local_search.h) costs, in steps:
// an entry read or written by a move, or a level passed in its heap. Its
// reads and writes are scattered where the rest of the search mostly
// streams through its arrays.
constexpr int64_t kLocalSearchMoveSteps = 5;

// The work counter of the cover search. It counts in steps, not in time, so
// that a search stops at the same point, with the same result, on every
// machine. One step is one visit of an entry of the cover matrix (a
// row-column incidence) or of one row or column in a scan over the live rows
// or columns; but a column in a step of the Lagrangian ascent counts as
// kAscentColumnSteps (kDeflectedAscentColumnSteps in a deflected step),
// and the local search's entries as kLocalSearchMoveSteps, each weighed so
// that a step takes about the same time in every part of the search.
//
// An unlimited meter only counts. A limited one stops once the work passes
// the budget, or the end of the present slice when one was begun.
class WorkMeter {
public:
    WorkMeter(int64_t budget, bool limited) : budget_(budget), stopAt_(budget), limited_(limited) {}

    void Spend(int64_t steps) {
        work_ += steps;
        if (limited_ && work_ > stopAt_) stopped_ = true;
    }
    // True once the search must stop.
    bool Stopped() const { return stopped_; }

    // Lets the work from now on run for at most steps more, never past the
    // budget.
    void BeginSlice(int64_t steps) { stopAt_ = work_ + steps < budget_ ? work_ + steps : budget_; }
    // Ends the slice. Returns true when the slice ran out; the meter then
    // goes on if the budget is not yet spent, and stays stopped if it is.
    bool EndSlice() {
        bool ranOut = stopped_;
        if (stopped_ && work_ <= budget_) stopped_ = false;
        stopAt_ = budget_;
        return ranOut;
    }
    int64_t Budget() const { return budget_; }
    // The steps spent so far.
    int64_t Spent() const { return work_; }

private:
    int64_t budget_;       // steps in all
    int64_t stopAt_;       // work at which the present slice (or the budget) ends
    int64_t work_ = 0;     // steps spent
    bool limited_;         // false: never stops
    bool stopped_ = false;
};

#endif
