#ifndef TARVOLIN_ENGINE_TERMS_BOOL_FUNCTION_H
#define TARVOLIN_ENGINE_TERMS_BOOL_FUNCTION_H

#include <cstdint>

#include "containers/bit_array.h"

// The largest number of input variables a function may have: 2^30 states
// are the most that the 32-bit signed state count holds.
constexpr int32_t kMaxVarCount = 30;
static_assert((INT64_C(1) << kMaxVarCount) <= INT32_MAX, "every state number fits the 32-bit state count");

// 1 doubled n times in 32 bits (n <= 0 gives 1); the doubling wraps, so
// n = 31 gives the most negative value and n >= 32 gives 0.
int32_t PowerOfTwo(int32_t n);

// The entered single-output function. State s sets variable v to bit v of s.
// Output 1: values 1, care 1; output 0: values 0, care 1; don't-care:
// values 0, care 0. Created by the entry dialog, freed by the main loop.
class BoolFunction {
public:
    int32_t varCount = 0;    // input variables
    int32_t stateCount = 0;  // PowerOfTwo(varCount)
    BitArray values;         // stateCount bits
    BitArray careMask;       // stateCount bits
};

// Destroys careMask, then values; the caller frees the record.
void ReleaseFunction(BoolFunction* f);

#endif
