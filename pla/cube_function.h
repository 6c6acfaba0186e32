#ifndef TARVOLIN_PLA_CUBE_FUNCTION_H
#define TARVOLIN_PLA_CUBE_FUNCTION_H

#include <cstdint>
#include <string>

#include "engine/cubes/cube_cover.h"
#include "pla/pla_file.h"
#include "tarvolin/outcome.h"

// The function of a PLA file as covers of cubes, for the cube engine
// (engine/cubes/cube_minimisation.h), of any number of inputs: the same
// function, state by state and output by output, as the truth tables of
// ExpandOutput (function_expansion.h) give it. Input v of the covers is
// the file's v-th input from the right, as in the truth tables' states.

// Fills *f (replaced) with the file's ON, DC and OFF covers, by the rules
// of its .type (MakePlaFunction, engine/whole_file/pla_function.h): each
// cube of the file (but those with ? in their input part) gives a cube of
// the outputs its values put in the ON-set, one of those in the DC set and
// one of those in the OFF-set; the unlisted states are the type's. With
// complement the ON and OFF sets change places, the don't-cares kept. With
// only >= 0, the function of output `only` alone, as a function of one
// output. No state may be both ON and OFF (see CheckNoStateIsOnAndOff,
// which the reading of a file makes).
//
// Returns Done(); Short() when storage ran short; PastLimit(kComplement
// Cubes, maxComplementCubes) when a complement made here would hold more
// cubes; PastLimit(kInputs, kMaxRecursionInputs) when one is needed for a
// file of more inputs than the cube engine's recursions take. *f is then
// empty.
tarvolin::Outcome MakeCubeFunction(const PlaFile& pla, bool complement, int64_t maxComplementCubes, CubeFunction* f,
                                   int32_t only = -1);

// Checks that no state of any output of a file of more inputs than a truth
// table may have is both ON and OFF, on its cubes: empty, else the message
// on the first output with such a state, at the line of the first cube
// that lists one of them after a cube of the other set did ("NAME:LINE:
// state 0110... of output K is both ON and OFF", the state as its input
// values, leftmost the highest), or that storage is short. Only fr and fdr
// can make one; of those, a file of more inputs than the cube engine's
// recursions take (kMaxRecursionInputs) is refused at its .i line.
PlaError CheckNoStateIsOnAndOffByCubes(const std::string& name, const PlaFile& pla);

#endif
