#ifndef TARVOLIN_ENGINE_WHOLE_FILE_ENGINE_CHOICE_H
#define TARVOLIN_ENGINE_WHOLE_FILE_ENGINE_CHOICE_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"

// Which ways a whole-file minimisation tries, in this order, each once:
// the program's own chain (one output minimised as the program does it),
// the tabular engine's multi-output primes and exact search, then the cube
// engine, which always ends the list: a way that fails by a limit or a
// shortage hands on to the next.
//
// The rule, in one place. The tabular engine proves its covers (100 of the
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

// The most work of the primes by blocks the tabular engine is given,
// 3^inputs times the words of outputs: that of 18 inputs and up to 64
// outputs (a few seconds at most, see above).
constexpr int64_t kMaxTabularBlockWork = INT64_C(387420489);  // 3^18

struct EngineChoice {
    bool programsChain = false;  // the program's chain of the one output, first
    bool tabular = false;        // the multi-output primes by blocks and the exact search
    // the cube engine always, last
};

// The ways for the function: for its outputs minimised together, the
// tabular engine first where it fits the rule above. For one output
// minimised as the program does it (asTheProgram, the function of one
// output), the program's chain first wherever a truth table of it may be
// made (kMaxVarCount inputs) and the chain may hold it: every sub-cube of
// a cube of the ON or DC cover is an implicant, and so a term of the
// chain, so a cube of f free inputs makes 3^f terms at least, and one past
// termLimit makes the chain pass it surely. Then the tabular engine for the
// one output (the same primes and search, so the program's cover wherever
// the search ends within its budget) where it fits the rule.
EngineChoice ChooseEngines(const CubeFunction& function, bool asTheProgram, int64_t termLimit);

#endif
