#ifndef TARVOLIN_ENGINE_WHOLE_FILE_WHOLE_FILE_MINIMISATION_H
#define TARVOLIN_ENGINE_WHOLE_FILE_WHOLE_FILE_MINIMISATION_H

// engine/whole_file/: the whole-file minimisation of a function given as
// covers (the cubes of a PLA), above both engines: this entry, which picks
// the engine by what the function needs (engine_choice.h) and makes the
// truth tables (truth_tables.h) only where it picks the tabular one; its
// result (whole_file_cover.h); and the rules by which a PLA's cubes give a
// function (pla_function.h). It sits in a room of its own rather than in
// engine/multi_output/ so that neither engine includes the other: the
// cube engine includes no tabular room, and the tabular engine's
// multi-output room knows nothing of cubes. It may include engine/cubes/,
// engine/multi_output/ and the rooms below them (engine/terms/,
// engine/cover/, engine/chart/, containers/, platform/); nothing of the
// listing, the console or the PLA files.
//
// Storage: a minimisation's storage is its own (the truth tables, each
// engine's) and is freed when it returns, but for the cover it hands back;
// two minimisations may run on two threads.

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/multi_output/program_cover.h"
#include "engine/whole_file/whole_file_cover.h"
#include "tarvolin/outcome.h"

struct WholeFileOptions {
    // The function's one output minimised as the program does it (its
    // chain, its chart, its search with the program's budget and tie rule),
    // so that the cover is the program's own wherever that can be made.
    bool asTheProgram = false;
    // The most terms of that chain (kMaxProgramChainTerms; less for the
    // tests of what follows a chain past its limit).
    int64_t programChainTerms = kMaxProgramChainTerms;
    // The ways it may try (WholeFileWay bits, whole_file_cover.h), of
    // those ChooseEngines gives: all of them but for the benchmarks and
    // tests that hold one way against another. The cube engine's heuristic
    // loop is tried where no other way is left.
    uint8_t ways = kAllWays;
};

// Minimises the function (its outputs together, or its one output as the
// program does it) by the ways ChooseEngines gives, each tried once: the
// one output's primes from cubes with the program's search, the program's
// chain, the tabular engine, the exact minimisation on cubes, the cube
// engine's heuristic loop. A way that fails by a limit or a shortage hands
// on to the next; a cover that follows a failed way records that failure
// as what weakened it (WholeFileCover::weakenedBy: Short where any way met
// a shortage, else the first limit), so that a cover made weaker by a
// shortage says so; the one output's way from cubes that does not end in
// the program's cover leaves no mark (the ways after it give that cover).
// The tabular engine's cover is MinimiseJointly's
// (engine/multi_output/joint_minimisation.h: the fewest products as its
// exact search proves them, a shortage within it told by the cover) or the
// program's (MinimiseAsTheProgram, program_cover.h, or the same from
// cubes, product for product); the exact minimisation on cubes' is
// MinimiseCubesExactly's (engine/cubes/exact_cube_minimisation.h: the same
// search and budget, its proven bound; the heuristic loop's cover where
// its primes pass their limits), the heuristic loop's MinimiseCubes's
// (engine/cubes/cube_minimisation.h). Every
// cover holds every cared ON pair and no cared OFF pair, each product
// serving outputs it is an implicant of; its bound is at most the fewest
// products of any cover.
//
// Returns Done() with *cover replaced; or, with *cover empty, the outcome
// of the cube engine when it failed too: Short() when storage ran short,
// or the limit passed (PastLimit(kInputs, kMaxRecursionInputs) for more
// inputs than the cube engine's recursions take).
tarvolin::Outcome MinimiseWholeFile(const CubeFunction& function, const WholeFileOptions& options,
                                    WholeFileCover* cover);

#endif
