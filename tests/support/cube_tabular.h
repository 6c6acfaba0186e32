#ifndef TARVOLIN_TESTS_SUPPORT_CUBE_TABULAR_H
#define TARVOLIN_TESTS_SUPPORT_CUBE_TABULAR_H

#include <cstdint>
#include <set>
#include <vector>

#include "engine/cubes/cube_cover.h"
#include "engine/multi_output/output_sets.h"
#include "engine/multi_output/prime_blocks.h"
#include "engine/multi_output/prime_list.h"
#include "engine/terms/bool_function.h"

// The cube engine's primes beside the tabular engine's, for the tests that
// hold one against the other: a set of primes as comparable keys (the
// cube's values and inputs present, as the tabular engine writes a cube,
// then its outputs), from a cover of cubes of at most 32 inputs or from
// the tabular engine's prime list.
namespace cube_tabular {

using PrimeKey = std::vector<uint64_t>;  // bits, mask, then the output words
using PrimeSet = std::set<PrimeKey>;

inline PrimeSet OfCubes(const CubeCover& cover) {
    const CubeShape& s = cover.Shape();
    PrimeSet set;
    for (int64_t i = 0; i < cover.Count(); ++i) {
        const uint64_t* c = cover.Cube(i);
        uint32_t bits = 0, mask = 0;
        cube::TermBits(s.inputs, c, &bits, &mask);
        PrimeKey key = {bits, mask};
        for (int32_t w = 0; w < s.outputWords; ++w) key.push_back(c[s.inputWords + w]);
        set.insert(key);
    }
    return set;
}

inline PrimeSet OfList(const PrimeList& primes) {
    PrimeSet set;
    for (int32_t i = 0; i < primes.Count(); ++i) {
        PrimeKey key = {primes.Bits(i), primes.Mask(i)};
        for (int32_t w = 0; w < primes.Words(); ++w) key.push_back(primes.Set(i)[w]);
        set.insert(key);
    }
    return set;
}

// The tabular engine's primes of count functions of the same inputs (at
// most kMaxBlockInputs); false when it could not make them.
inline bool TabularPrimes(const BoolFunction* outputs, int32_t count, PrimeSet* set) {
    OutputSets sets;
    PrimeList primes;
    if (!sets.Build(outputs, count).IsDone() || !MakePrimesByBlocks(sets, &primes).IsDone()) return false;
    *set = OfList(primes);
    return true;
}

}  // namespace cube_tabular

#endif
