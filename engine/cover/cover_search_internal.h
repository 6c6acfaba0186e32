#ifndef TARVOLIN_ENGINE_COVER_COVER_SEARCH_INTERNAL_H
#define TARVOLIN_ENGINE_COVER_COVER_SEARCH_INTERNAL_H

// The exact search for a smallest cover, behind SelectMinimumCover
// (cover_search.cpp); included only by the search's own files. It runs in
// these steps:
//
//  0. With a budget per group (CoverSearchOptions::budgetPerGroup;
//     SearchGroupsWithBudgets, cover_group_budgets.cpp): the whole problem
//     is reduced and split as in step 1, and each group is then searched by
//     steps 1 to 3 as a problem of its own with a share of the budget, in
//     two rounds.
//  1. Reduce the whole problem with the reductions that keep the cover of
//     the smallest subset number, and split what is left into groups of
//     columns that share no row (CoverMatrix::SplitIntoGroups). Each group
//     is solved on its own while the others are set aside: sizes add up,
//     and so do subset numbers over disjoint rows.  (cover_search_driver.cpp)
//  2. For each group: a greedy cover, then the Lagrangian heuristic on the
//     multipliers of the floor's bound (with its local search), and the
//     weighting local search from the heuristic's cover
//     (cover_local_search.h, within a share of the budget), bound the
//     smallest size from above, the bounds of CoverBounds from below (the
//     floor). Each size from the floor up is probed with a slice of the
//     budget (but for the size one below the best, which the improving
//     search asks with all that is left). When a size is still open, dives
//     from the best cover look for smaller ones (cover_dives.cpp); when the
//     gap is then wide, the local search goes on from the best cover with
//     most of what is left; and then branch and bound
//     (cover_branch_and_bound.cpp) improves the best cover until it reaches
//     the floor or the tree is exhausted (with a reserve for the local
//     search, it stops short of it, and the local search has the rest).
//     The floor reached is the group's proven lower bound.
//  3. The tie rule (cover_tie_rule.cpp), unless the options leave it out
//     (the best cover found is then the group's): the rows are decided
//     from the highest down, each left out whenever a cover of the smallest
//     size remains without it: one found by exchanging it and another row of
//     the present cover for two rows outside, by a search that keeps the
//     cover's rows far from it, or else by a search of the whole. These
//     searches mostly succeed, so each first tries the Lagrangian heuristic
//     on the multipliers of its bound, then a dive that fixes the best part
//     of the heuristic's cover and tries again, before it branches.
//
// The files call downward only: the entry calls the group budgets and the
// driver; the group budgets call the driver; the driver calls the tie rule,
// branch and bound and the dives; the tie rule calls branch and bound;
// branch and bound calls the dives; the dives call none of them.

#include <cstdint>
#include <memory>

#include "engine/cover/cover_bounds.h"
#include "engine/cover/cover_heuristic.h"
#include "engine/cover/cover_local_search.h"
#include "engine/cover/cover_matrix.h"
#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_reductions.h"
#include "engine/cover/cover_search.h"
#include "engine/cover/work_meter.h"

// The tuning constants of the ascents and the probes are with the search's
// options, in cover_search_options.h.
// A dive fixes this share (1 / divisor) of the heuristic cover's rows, those
// of least reduced cost, in each round. On 9sym a third was the best: with a
// quarter or a half its search took 10 to 20% longer.
constexpr int32_t kDiveFixShareDivisor = 3;
// The tie pass repairs a cover near the row it leaves out with at most this
// share (1 / divisor) of the cover's undecided rows set free: past that, a
// search of the whole is about as cheap.
constexpr int32_t kRepairShareDivisor = 2;
// The tie pass asks of one row at most this share (1 / divisor) of the
// budget still left, and keeps the row when the answer takes longer: on
// prom1's outputs 7 and 8 the first row's question alone takes more than
// the whole rest of the budget (5.3 billion steps on output 7, where 3.8 are
// left), and every row below stayed undecided; with half of what is left,
// output 7 decides 46 rows and ends at a cover of a smaller subset number.
// Every other output of the shared files ends as it did.
constexpr int32_t kTieRowShareDivisor = 2;

// One search of one problem: the matrix and its helpers, the best cover of
// the present group, and the scratch of each step, all allocated by Make.
class CoverSearch {
public:
    CoverSearch(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options)
        : problem_(problem),
          options_(options),
          meter_(workBudget, problem.rowCount > kAlwaysExactRows),
          reductions_(m_, meter_),
          bounds_(m_, meter_, options.ascentStallSteps, options.ascentDeflection),
          heuristic_(m_, meter_),
          local_(m_, meter_) {}
    // Fills the answer as SelectMinimumCover describes; false when storage is
    // short (the answer then holds no flags).
    bool Run(CoverAnswer* answer);

private:
    // Steps of Run (cover_search_driver.cpp).
    bool Make(CoverAnswer* answer);
    void SetApartAllBut(int32_t group);
    bool SolveGroup(uint8_t* answer, int32_t* lowerBound);
    // Steps of SolveGroup: the floor, the probes of each size from it, and
    // the improving search, first in a slice and then after the rest of
    // the local search (cover_search_driver.cpp); the dives and the local
    // search (cover_dives.cpp); the tie rule (cover_tie_rule.cpp).
    void FindFloor();
    int FloorSteps();
    void ProbeSizesFromFloor();
    void ImproveBest();
    bool ImproveInSliceThenSearchLocally();
    bool ImproveToTheEnd();
    void DiveFromTheBest();
    bool ApplyTieRule(uint8_t* answer);
    bool RepairNear(int32_t out);

    // Branch and bound over the live part of the matrix for covers of at
    // most Limit() rows in all (cover_branch_and_bound.cpp). It has two
    // goals, which differ only in the limit and in whether it stops at the
    // first cover:
    //  - proving (improving_ false): is there a cover within limit_ rows?
    //    It stops at the first one found;
    //  - improving (improving_ true): every cover found becomes the best and
    //    the limit drops to one row fewer, until it is below the floor.
    // Every cover found is kept in best_ with bestSize_. Returns true when
    // one was found; the matrix is restored either way. reducedAt is the
    // trail mark where the parent node was fully reduced, or
    // CoverReductions::kFromScratch.
    bool Search(int32_t reducedAt);
    // Steps of Search: the tie pass's shortcut at a node whose bound stands,
    // and the branches of a node.
    bool TieShortcutFinds();
    bool Branch(int32_t reducedAt, int32_t needed);
    int32_t Limit() const { return improving_ ? bestSize_ - 1 : limit_; }
    int32_t BranchColumn() const;
    int32_t BestRowOf(int32_t c) const;
    // The heuristic and the dive after it, the local search, and the
    // keeping of a cover found (cover_dives.cpp, below branch and bound:
    // they never call Search).
    // KeepChosenAsBest makes the rows chosen so far the best cover (without
    // its size).
    void KeepChosenAsBest();
    bool TryHeuristic(int32_t limit);
    // The local search from the live rows marked in trial_ (a cover of the
    // live part or not) for at most steps steps; a cover of fewer rows
    // than the best becomes the best. Returns true when it found one.
    bool SearchLocally(int64_t steps);
    // Whether the local search has its storage, made at the first call
    // (cover_search_driver.cpp); when it cannot be had, the search is tuned
    // from then on as one without a local search.
    bool LocalSearchReady();
    // The same from the best cover, on the group reduced again: the run at
    // the floor goes on where it stopped when the reduced group is the one
    // it ran on (it always is: the group is reduced from the same state).
    void SearchLocallyFromTheBest(int64_t steps);
    bool DiveByHeuristic(int32_t limit);
    bool ReduceAndBoundDive(int32_t limit, int32_t* reducedAt);

    // Problem
    const CoverProblem& problem_;
    CoverSearchOptions options_;
    WorkMeter meter_;
    CoverMatrix m_;
    CoverReductions reductions_;
    CoverBounds bounds_;
    LagrangianGreedy heuristic_;
    // The local search's storage is made when it first runs: most searches
    // settle their size before, and the search goes on without it (tuned
    // as without a local search, and saying so) where it cannot be had.
    CoverLocalSearch local_;
    bool localMade_ = false;
    bool withoutLocalSearch_ = false;

    // Search state of the present group.
    std::unique_ptr<uint8_t[]> best_;  // the best cover found, one flag per row
    int32_t bestSize_ = 0;             // its size, the rows chosen before included
    int32_t floor_ = 0;                // no cover has fewer rows
    bool improving_ = false;           // the goal of Search
    int32_t limit_ = 0;                // the proving goal's limit
    int32_t depth_ = 0;                // nesting of Search
    int64_t localSpent_ = 0;           // the steps of the local search at the floor
    bool tieUndecided_ = false;        // the tie pass kept a row its share could not decide
    // ApplyTieRule is running: most of its searches find a cover, so each
    // tries the heuristic on its bound's multipliers, and a dive after it,
    // once: at its first node whose bound neither rules it out nor excludes
    // rows (heuristicTried_ says whether the present search did).
    bool tiePass_ = false;
    bool heuristicTried_ = false;

    // Scratch, labelled by the step that uses it.
    // Run, SetApartAllBut: the group of each column (-1 for a removed one);
    // the split's groups of the rows, and its queue of columns.
    std::unique_ptr<int32_t[]> groupOf_;
    std::unique_ptr<int32_t[]> groupOfRow_, queue_;
    // SolveGroup: the group's undecided rows, highest first.
    std::unique_ptr<int32_t[]> open_;
    int32_t openCount_ = 0;
    // ApplyTieRule: the cover being narrowed down.
    std::unique_ptr<uint8_t[]> witness_;
    // RepairNear: the rows set free, ring by ring, as a list and marks, and
    // the columns of the newest ring.
    std::unique_ptr<int32_t[]> freeRows_;
    StampMarks isFree_, ringColumns_;
    // TryHeuristic: the cover the heuristic found.
    std::unique_ptr<uint8_t[]> trial_;
    // DiveByHeuristic: the live rows it follows, least reduced cost first.
    std::unique_ptr<int32_t[]> diveRows_;
};

// The search with a budget of its own for each group
// (CoverSearchOptions::budgetPerGroup, which describes it): fills *answer as
// SelectMinimumCover does and returns true; or returns false, with *answer
// as it was, when the reductions need more than their share, a column has
// no row, or storage is short (*shortOfStorage then set), for the caller to
// search the whole problem at once. Its storage is released by then either
// way.
bool SearchGroupsWithBudgets(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                             CoverAnswer* answer, bool* shortOfStorage);

#endif
