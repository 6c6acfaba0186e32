#ifndef TARVOLIN_TESTS_PLA_CHECK_H
#define TARVOLIN_TESTS_PLA_CHECK_H

#include <cstdint>
#include <string>

// Checks a PLA written by `tarvolin-pla --minimise` against the PLA it was
// made from. The written text is read back with the companion's own reader
// and must hold: the status line first ("# N products, the fewest" or
// "# N products, at least M", M < N, the latter perhaps followed by
// "; memory ran short"; "1 product" for one), the source's inputs, its
// outputs (or output `output` alone), the names the source gives them all,
// .type f, .p N and N products of 0, 1, - inputs and 0, 1 outputs, each
// serving an output. The written products must be the source's function
// modulo its don't-cares by the cube equivalence check, for any number of
// inputs; and up to kMaxTruthTableCheckInputs inputs, on every (state,
// output) pair the source cares about, the written products (read straight
// from their cubes) must give an ON pair and must not give an OFF pair,
// and the companion's own expansion of the written file must agree with
// the cubes, with no don't-care.
//
// Users link the PLA companion's library (tarvolin_pla) after this one.
// The widest source checked on truth tables as well.
constexpr int32_t kMaxTruthTableCheckInputs = 16;

struct MinimisedPlaCheck {
    std::string fault;            // empty when every check holds, else the first that fails
    int32_t products = 0;         // N of the status line
    bool proven = false;          // the status line says "the fewest"
    int32_t bound = 0;            // M, or N when proven
    bool memoryRanShort = false;  // the status line ends in "; memory ran short"
};

// source is the text of the PLA minimised, written the minimiser's output;
// output is the output minimised alone, or -1 when all were; complement
// says whether the complement was minimised.
MinimisedPlaCheck CheckMinimisedPla(const std::string& source, const std::string& written, int32_t output,
                                    bool complement);

// Two PLA texts compared on the truth tables of their outputs (at most
// kMaxVarCount inputs), as `tarvolin-pla --check` compares them on cubes:
// the lowest output with a state that the first cares for and the second
// gives another value ('1', '0', or 'x' for a don't-care), and the classes
// of every state of that output in each.
struct TruthTableDifference {
    std::string fault;   // empty, else why the texts could not be compared (a bad file, a state both ON and OFF)
    int32_t output = -1;  // -1 when they are the same wherever the first cares
    std::string first, second;  // output `output`'s class of each state, state 0 first
};
TruthTableDifference CompareOnTruthTables(const std::string& first, const std::string& second);

#endif
