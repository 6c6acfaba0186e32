#ifndef TARVOLIN_ENGINE_COVER_COVER_SEARCH_H
#define TARVOLIN_ENGINE_COVER_COVER_SEARCH_H

// engine/cover/: the plain covering problem and its exact search. Given rows
// that each cover some columns, SelectMinimumCover below chooses the fewest
// rows that cover every column, the smallest subset number among them, with a
// work budget counted in steps. The folder holds the problem and the answer
// (cover_problem.h), the matrix the search works on with its undo trail
// (cover_matrix.h), the reductions (cover_reductions.h), the lower bounds
// (cover_bounds.h), the greedy and Lagrangian heuristics (cover_heuristic.h,
// with indexed_heap.h), the work meter (work_meter.h), and the search itself,
// whose steps cover_search_internal.h lists. Outside the folder the program
// uses only this header, cover_problem.h and cover_search_options.h (the
// tests reach the parts as well). It knows nothing of terms, charts or text: it includes the standard
// library and containers/ only (nothing from engine/terms, engine/listing,
// engine/chart, platform/ or console/). The prime chart turns its rows into a
// CoverProblem and reads the answer back.

#include <cstdint>

#include "engine/cover/cover_problem.h"
#include "engine/cover/cover_search_options.h"

// The work after which a search of more than kAlwaysExactRows rows stops and
// keeps the best cover found so far, in steps of the search (a step is
// defined in engine/cover/work_meter.h). About 6 seconds on this project's
// machines, at every chart size (5.7 to 6.7 seconds for random charts of
// 1,300 to 14,500 rows, within the spread of repeated runs).
constexpr int64_t kCoverWorkBudget = INT64_C(5500000000);

// Problems of up to this many rows are always searched to the end, whatever
// the budget: up to here the exhaustive reference is the rule, and these
// searches are short.
constexpr int32_t kAlwaysExactRows = 30;

// Chooses the rows of a smallest cover: the fewest rows that cover every
// column and, among selections of that size, the one with the smallest
// subset number (row k being bit k of the number). When no selection smaller
// than all the rows covers every column (in particular when some column has
// no row), every row is chosen.
//
// A problem of more than kAlwaysExactRows rows whose search needs more than
// workBudget steps gets the best cover found by then (a valid cover, never
// worse than the greedy and Lagrangian heuristics' covers) and
// answer->cutShort set. answer->lowerBound is the best lower bound proven on
// the size of any cover (the sum over the groups of columns that share no
// row); it equals answer->size whenever the size is proven smallest, which
// can be so even when the search was cut short (in the pass that applies
// the subset-number rule).
//
// Fills *answer (its earlier contents are replaced, answer->work being the
// steps spent) and returns 1, or returns 0 when the working storage could
// not be allocated; *answer then holds no flags.
int SelectMinimumCover(const CoverProblem& problem, int64_t workBudget, CoverAnswer* answer);
// The same search tuned by options (the defaults give the search above).
// Without the tie rule the cover is one of the fewest rows, not necessarily
// the one of the smallest subset number. With a budget per group, each
// group of columns that share no row is searched with a share of
// workBudget of its own, and the work in all may pass workBudget (see
// CoverSearchOptions::budgetPerGroup); where the groups' storage cannot be
// had, the whole is searched at once, and answer->wholeForShortage says so.
int SelectMinimumCover(const CoverProblem& problem, int64_t workBudget, const CoverSearchOptions& options,
                       CoverAnswer* answer);

#endif
