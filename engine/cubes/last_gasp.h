#ifndef TARVOLIN_ENGINE_CUBES_LAST_GASP_H
#define TARVOLIN_ENGINE_CUBES_LAST_GASP_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// The last try of the heuristic loop, once reduce, expand and irredundant
// cover no longer gain: every cube is reduced on its own against all the
// others as they stand (ReduceEachAlone), so that each keeps only what it
// alone holds; the reduced cubes are expanded among themselves (each may
// take others whole, as in expand), and the primes so made are added to
// the cover, which is then made irredundant. When that cover is cheaper
// (fewer cubes, or as many with fewer literals) it replaces *f and
// *improved is set.
//
// On Done() and Short() *f is a valid cover.
tarvolin::Outcome LastGasp(const HeuristicContext& context, CubeCover* f, bool* improved);

#endif
