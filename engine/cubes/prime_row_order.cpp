#include "engine/cubes/prime_row_order.h"

#include <algorithm>

#include "containers/growable_array.h"

namespace {

// The bits of the inputs with the value 1 (pair 10), at the pairs' high
// bits: compared as numbers, word by word from the highest, they order the
// lowest states.
inline uint64_t OneBits(uint64_t w) { return w & ~(w << 1) & (cube::kLowBits << 1); }

}  // namespace

bool PrecedesInRowOrder(const CubeShape& s, const uint64_t* a, const uint64_t* b) {
    int32_t freeA = 0, freeB = 0;
    for (int32_t w = 0; w < s.inputWords; ++w) {
        freeA += cube::CountBits(cube::FullPairs(a[w]) & s.ValidBits(w));
        freeB += cube::CountBits(cube::FullPairs(b[w]) & s.ValidBits(w));
    }
    if (freeA != freeB) return freeA < freeB;
    for (int32_t w = s.inputWords - 1; w >= 0; --w) {
        uint64_t x = OneBits(a[w]), y = OneBits(b[w]);
        if (x != y) return x < y;
    }
    // The same number of free inputs and the same ones below the lowest
    // input where they differ: the cube free there has the lower next
    // element.
    for (int32_t w = 0; w < s.inputWords; ++w) {
        uint64_t x = cube::FullPairs(a[w]) & s.ValidBits(w), y = cube::FullPairs(b[w]) & s.ValidBits(w);
        if (x == y) continue;
        uint64_t first = (x ^ y) & (0 - (x ^ y));
        return (x & first) != 0;
    }
    return false;
}

tarvolin::Outcome SortIntoRowOrder(CubeCover* primes) {
    const CubeShape& s = primes->Shape();
    int64_t n = primes->Count();
    GrowableArray<int64_t> order;
    CubeCover sorted;
    sorted.Reset(s);
    if (!order.Resize(n) || !sorted.Reserve(n)) return tarvolin::Outcome::Short();
    for (int64_t i = 0; i < n; ++i) order[i] = i;
    const CubeCover& cubes = *primes;
    std::sort(order.begin(), order.end(), [&s, &cubes](int64_t x, int64_t y) {
        return PrecedesInRowOrder(s, cubes.Cube(x), cubes.Cube(y));
    });
    // Within the room made: the appends cannot fail.
    for (int64_t i = 0; i < n; ++i) (void)sorted.Append(cubes.Cube(order[i]));
    primes->Swap(sorted);
    return tarvolin::Outcome::Done();
}
