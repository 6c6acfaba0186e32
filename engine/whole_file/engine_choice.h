#ifndef TARVOLIN_ENGINE_WHOLE_FILE_ENGINE_CHOICE_H
#define TARVOLIN_ENGINE_WHOLE_FILE_ENGINE_CHOICE_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"

// Which ways a whole-file minimisation tries, in this order, each once:
// for one output minimised as the program does it, its primes from cubes
// with the program's search, then the program's own chain, then the
// tabular engine, then the cube engine's heuristic loop; for the outputs
// together, the tabular engine's multi-output primes and exact search and
// the exact minimisation on cubes, in the order the rule below gives (the
// latter ending in the cube engine's heuristic loop where its primes pass
// their limits). A way that fails by a limit or a shortage hands on to the
// next.
//
// The rule, in one place. Before the exact minimisation on cubes, the tabular engine proves its covers (100 of the
// 104 shared files of ../shared/bench/pla, all of at most 16 inputs, in 20
// to 25 s for the set) where the cube engine's heuristic loop gives 4%
// more products and proves 37; but the tabular engine's cost follows the
// truth table, not the cubes. Its primes by blocks (up to kMaxBlockInputs
// inputs) cost 3^inputs steps of a word of outputs each, whatever the
// function; past that its chain follows the implicants, which grow with
// the cubes' free inputs and their overlaps. Measured here (release
// build, random files of 4 outputs and 10 to 160 cubes with a quarter to
// two thirds of their inputs free; time of the tabular engine against the
// cube engine's, which stays under 1.2 s):
//
//   inputs  tabular engine                                   cube engine
//   16      0.03 to 1.7 s, at most 230 MB                    0.00 to 0.22 s
//   17      0.06 to 2.1 s (one past the covering limit)      0.00 to 0.33 s
//   18      0.12 to 5.9 s (one past the covering limit)      0.00 to 0.39 s
//   19      0.02 to 24 s, two past the chain's limit at      0.00 to 0.80 s
//           0.6 GB after 6 and 20 s
//   20      0.05 to 39 s, three past the chain's limit at    0.00 to 1.2 s
//           0.6 GB after 6 to 14 s
//
// So the tabular engine goes first wherever its primes are found by
// blocks and their work stays within kMaxTabularBlockWork; wider functions
// go to the cube engine alone (the shared files of pla-large: 17 to 130
// inputs; the one of 17, table5, is proven by the tabular engine in 0.4 s).
// The truth tables then take at most 2^(n - 2) bytes an output and the
// blocks 2^(n + 4) bytes a word of outputs: 64 KB and 4 MB at 18 inputs.
//

// The exact minimisation on cubes (engine/cubes/exact_cube_minimisation.h)
// proves the same counts as the tabular engine wherever both prove (the
// same primes, the same search and budget on a covering problem with the
// same covers), with no truth table: so it takes every function past the
// tabular engine's reach (its heuristic loop's cover where its primes
// pass their limits), and every function of more than
// kMaxTabularFirstInputs inputs, where it is the faster. Measured on the
// 104 files of ../shared/bench/pla in one run (release build; the cube
// way's time beside the tabular engine's, every count the same):
//
//   inputs  files  the cube way faster            the tabular engine faster
//   15, 16  16     14 (b9 0.02 s against 0.51,    intb 0.43 s against 0.32;
//                  in1 0.006 against 0.47, dk48   pdc about even (0.55
//                  0.000 against 0.21, t481       against 0.61)
//                  0.004 against 0.29)
//   14      6      amd, mp2d, table3 (0.02 s at   misex3c 6.7 s against 1.2,
//                  most against 0.09)             alu4 0.54 against 0.11,
//                                                 misex3 1.04 against 0.86
//   <= 13   80     few, by milliseconds           test2 8.8 s against 5.4,
//                                                 test3, max1024, ex1010 by
//                                                 10 to 15%
//
// The tabular engine's blocks cost 3^inputs whatever the cubes; the cube
// way's primes and columns follow the cubes, and the dense functions of
// few inputs (misex3c: 61,011 primes; test2: 109,099) have the most. So
// the tabular engine goes first up to 14 inputs (the exact minimisation on
// cubes after it where it fails, in place of the heuristic loop), the cube
// way first past them (the tabular engine after it where its primes pass
// their limits, within kMaxTabularBlockWork). On the 104 files, in the
// whole-file benchmark: 23.5 s (22.9 to 23.9 in three runs) against 27.2
// s (26.0 to 28.5) by the tabular ways alone in the same runs, 100 proven,
// 10,234 products either way (with the cover search's local search since:
// 16.1 s against 19.8 s, 10,212 products either way, in one run); on pla-large 12 of 14 proven (ex4 and apex5
// past the primes' limits, on the heuristic loop's cover), 9.5 s in all.
constexpr int32_t kMaxTabularFirstInputs = 14;

// The most work of the primes by blocks the tabular engine is given,
// 3^inputs times the words of outputs: that of 18 inputs and up to 64
// outputs (a few seconds at most, see above).
constexpr int64_t kMaxTabularBlockWork = INT64_C(387420489);  // 3^18

// The one output's primes from cubes searched as the program searches its
// chart give the program's cover only where the search ends (the fewest
// rows, of them the smallest subset number: one answer, whatever the
// columns, as both problems have the same covers). Where the program's
// search stops at its budget, its cover is another, so the search on
// cubes is given 1 / kProgramsCubesWorkShare of that budget: where it ends
// within it, the program's search of its own chart, whose columns are the
// states rather than the fewer signatures, is taken to end as well (on
// the shared files: misex3's last output ends in 0.13 billion steps, the
// hardest of prom1 in 3.2 of the program's 5.5); a longer search hands on
// to the program's chain, having cost at most a tenth of its time.
constexpr int64_t kProgramsCubesWorkShare = 10;

struct EngineChoice {
    bool programsCubes = false;  // the one output's primes from cubes, searched as the program does, first
    bool programsChain = false;  // the program's chain of the one output
    bool tabular = false;        // the multi-output primes by blocks and the exact search
    bool exactCubes = false;     // the primes from cubes and the exact search
    bool cubesFirst = false;     // that before the tabular engine (else after it, in place of the heuristic loop)
    // the cube engine's heuristic loop, last, where no other way gave a cover
};

// The ways for the function: for its outputs minimised together, the
// tabular engine where it fits the rule above, and the exact minimisation
// on cubes, first past kMaxTabularFirstInputs inputs or where the tabular
// engine does not fit. For one output minimised as the program does it
// (asTheProgram, the function of one output), its primes from cubes first
// wherever the program's chain or the tabular engine would run (on the 88
// outputs of the shared files of 14 inputs 0.34 s in all against 21.4 s
// by the chain in the same runs, the same covers), so that the program's cover is what
// ends the list wherever it did; then the program's chain wherever a truth table of it may be
// made (kMaxVarCount inputs) and the chain may hold it: every sub-cube of
// a cube of the ON or DC cover is an implicant, and so a term of the
// chain, so a cube of f free inputs makes 3^f terms at least, and one past
// termLimit makes the chain pass it surely. Then the tabular engine for the
// one output (the same primes and search, so the program's cover wherever
// the search ends within its budget) where it fits the rule.
EngineChoice ChooseEngines(const CubeFunction& function, bool asTheProgram, int64_t termLimit);

#endif
