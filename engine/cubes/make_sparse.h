#ifndef TARVOLIN_ENGINE_CUBES_MAKE_SPARSE_H
#define TARVOLIN_ENGINE_CUBES_MAKE_SPARSE_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// The last step of the heuristic loop, on the whole cover (the set-aside
// primes back in it): the output parts made as small as they can be, then
// the input parts as large as they can be. Each cube in turn gives up each
// output it serves (the lowest first) whose pairs in that cube the other
// cubes and the don't-cares hold; a cube left serving none is dropped.
// Then every cube's inputs are raised as far as the OFF-set allows, its
// outputs kept (RaiseInputs, cube_expand.h), and a cube that another then
// holds is dropped; the two steps again while they change the cover. A
// product then serves only outputs where it holds a pair nothing else
// does, and has no literal it can do without.
//
// On Done() and Short() *f is a valid cover, in the order it had.
tarvolin::Outcome MakeSparse(const HeuristicContext& context, CubeCover* f);

#endif
