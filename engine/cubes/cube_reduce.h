#ifndef TARVOLIN_ENGINE_CUBES_CUBE_REDUCE_H
#define TARVOLIN_ENGINE_CUBES_CUBE_REDUCE_H

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/heuristic_context.h"
#include "tarvolin/outcome.h"

// Reduce, the step of the heuristic loop that shrinks the cubes of a cover
// so that the next expand can raise them elsewhere: each cube in turn is
// replaced by the smallest cube that holds its pairs that nothing else
// holds (no other cube of the cover as reduced so far, no don't-care, no
// set-aside prime); a cube with no such pair is dropped. The order, which
// decides what each cube gives up, is context.reduceOrder (ReduceOrder,
// heuristic_context.h).
//
// On Done() and on Short() *f is a valid cover (on Short() reduced up to
// the cube where storage ran short), in the order it had.
tarvolin::Outcome ReduceCover(const HeuristicContext& context, CubeCover* f);

// The last try's reduction: every cube of f reduced on its own against all
// the others as they stand (none sees another's reduction). *reduced gets,
// in the order of f, the reduced cubes that are smaller than their cube
// (a cube that nothing else holds a pair of is left out, and so is a cube
// held whole, which an irredundant cover has none of).
tarvolin::Outcome ReduceEachAlone(const HeuristicContext& context, const CubeCover& f, CubeCover* reduced);

#endif
