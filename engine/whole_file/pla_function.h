#ifndef TARVOLIN_ENGINE_WHOLE_FILE_PLA_FUNCTION_H
#define TARVOLIN_ENGINE_WHOLE_FILE_PLA_FUNCTION_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "tarvolin/outcome.h"

// A function as the cubes of a PLA give it: which set a cube's output
// value puts its states in, by the file's .type; which set the states no
// cube lists are in; and the covers of the whole function made from the
// cubes. These are the rules of the companion's reader and of the
// library's PLA entry alike (one place for them): the truth tables of the
// conversion modes (pla/function_expansion.h) and the covers of the cube
// engine (MakePlaFunction) follow them both.

// The sets a PLA's .type lets its cubes give: f the ON-set, fd (the
// default) ON and don't-cares, fr ON and OFF, fdr all three, r the OFF-set,
// dr OFF and don't-cares. A plain value.
struct PlaType {
    bool listsOn = true;    // 1 and 4 put states in the ON-set (f, fd, fr, fdr)
    bool listsDc = true;    // - and 2 in the don't-care set (fd, fdr, dr)
    bool listsOff = false;  // 0 and 3 in the OFF-set (fr, fdr, r, dr)
};

// The type that a .type word names: true with *type set for f, fd, fr,
// fdr, r and dr; false (and *type as it was) for any other word.
bool ReadPlaType(const char* word, PlaType* type);

// The set a cube's output value puts its states in, for the type: 1 and 4
// the ON-set, 0 and 3 the OFF-set, - and 2 the don't-care set, each where
// the type gives that set; ~ and the others nothing.
enum class PlaRole : uint8_t { kNone, kOn, kDc, kOff };
PlaRole RoleOf(const PlaType& type, char value);

// The set of the states no cube lists for an output: the don't-cares for
// fr, which lists both ON and OFF; else the OFF-set where the type gives
// the ON-set (f, fd, fdr), the ON-set where it does not (r, dr). Of the
// listed states, a don't-care cube outweighs the others.
PlaRole RestOf(const PlaType& type);

// The cubes a PLA lists, by the set their values put them in: a cube of
// the file gives each set one cube, its input part with the outputs whose
// values name that set (none where no output does). Covers of one shape;
// the record owns them.
struct PlaListedSets {
    CubeCover on, dc, off;

    // Empties the three covers and gives them a shape.
    void Reset(const CubeShape& shape) {
        on.Reset(shape);
        dc.Reset(shape);
        off.Reset(shape);
    }
};

struct PlaFunctionOptions {
    bool complement = false;  // ON and OFF change places, the don't-cares kept
    // The most cubes a complement made here may hold (see
    // engine/cubes/unate_recursion.h, Complement).
    int64_t maxComplementCubes = 0;
    // A (state, output) pair listed both ON and OFF, and not a don't-care,
    // made a don't-care: no cover can give it both values. The companion
    // refuses such a file when it reads it (only fr and fdr can list one)
    // and leaves this false; the library's entry sets it.
    bool onAndOffAreDontCares = false;
};

// Makes *f (replaced) the function of the listed sets under the type: the
// listed cubes in their sets, the unlisted states in the type's (RestOf:
// the OFF-set of f, fd and fdr is left to the engine, as the complement of
// ON and DC; the ON-set of r and dr and the don't-cares of fr are made
// here, as complements), ON and OFF swapped with options.complement. The
// listed sets are taken over: their covers are moved into *f or used up.
// Without options.onAndOffAreDontCares no pair may be listed both ON and
// OFF outside the don't-cares.
//
// Returns Done(); Short() when storage ran short; PastLimit(kComplement
// Cubes, options.maxComplementCubes) when a complement made here would
// hold more cubes; PastLimit(kInputs, kMaxRecursionInputs) when a
// complement or the ON and OFF pairs are to be found for more inputs than
// the cube engine's recursions take. *f is then empty.
tarvolin::Outcome MakePlaFunction(PlaListedSets* listed, const PlaType& type, const PlaFunctionOptions& options,
                                  CubeFunction* f);

#endif
