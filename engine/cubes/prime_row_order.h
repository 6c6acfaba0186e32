#ifndef TARVOLIN_ENGINE_CUBES_PRIME_ROW_ORDER_H
#define TARVOLIN_ENGINE_CUBES_PRIME_ROW_ORDER_H

#include "engine/cubes/cube_cover.h"
#include "tarvolin/outcome.h"

// The row order of a covering problem over primes: the order in which the
// program's generation chain finds the primes of a function (the tabular
// engine's PrimeList::RowOrderKey, for at most 21 inputs), for cubes of
// any number of inputs:
//   1. the cubes of fewest free inputs first (the chain's generations);
//   2. of as many, by their lowest state, a number of input v's value at
//      bit v (the state the chain's first term of the cube has);
//   3. of the same, by their free inputs as an ascending list, compared
//      element by element (the one with the lower input where they first
//      differ first).
// The program's search breaks ties by this order (the subset number of
// its rows), and the search tuned for whole files takes rows in it where
// they are alike, so that a problem in this order follows the tabular
// engine's course.

// Whether cube a comes before cube b (of one shape; their outputs are
// not looked at, and two primes never have the same inputs).
bool PrecedesInRowOrder(const CubeShape& s, const uint64_t* a, const uint64_t* b);

// Sorts the cubes of *primes into row order: Done(), or Short() when
// storage is short (the cover is then as it was).
tarvolin::Outcome SortIntoRowOrder(CubeCover* primes);

#endif
