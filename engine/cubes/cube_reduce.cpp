/*
 * Shrinks or drops the cubes of a cover, testing each against the other cubes, the don't-cares and
 * the set-aside primes. ReduceCover fixes an order with OrderCubes before it changes anything,
 * then works in place, so that later cubes see what earlier ones gave up. ReduceEachAlone makes
 * the same test on a cover it leaves unchanged and gathers the smaller cubes in another.
 */
#include "engine/cubes/cube_reduce.h"

#include <algorithm>

#include "containers/new_array.h"

using tarvolin::Outcome;

namespace {

// The cubes of f in the order asked for, into order: by falling weight
// (the sum over a cube's bits of the cubes sharing each), of equal weights
// in cover order; or the heaviest first and the others by how few bits
// they differ in from it.
bool OrderCubes(const CubeCover& f, ReduceOrder how, int64_t* order) {
    const CubeShape& s = f.Shape();
    int64_t n = f.Count();
    std::unique_ptr<int64_t[]> weight = NewArray<int64_t>(n);
    // A count per bit position, which must start at zero. Cubes 011, 110 and 010 give bits 0, 1
    // and 2 the counts 1, 3 and 1, hence weights 4, 4 and 3 and the order 0, 1, 2.
    std::unique_ptr<int32_t[]> column = NewArray<int32_t>(int64_t(64) * s.words);
    if (!weight || !column) return false;
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t* c = f.Cube(i);
        for (int32_t w = 0; w < s.words; ++w)
            for (uint64_t bits = c[w]; bits != 0; bits &= bits - 1) ++column[w * 64 + __builtin_ctzll(bits)];
    }
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t* c = f.Cube(i);
        int64_t sum = 0;
        for (int32_t w = 0; w < s.words; ++w)
            for (uint64_t bits = c[w]; bits != 0; bits &= bits - 1) sum += column[w * 64 + __builtin_ctzll(bits)];
        weight[i] = sum;
        order[i] = i;
    }
    std::sort(order, order + n,
              [&weight](int64_t a, int64_t b) { return weight[a] != weight[b] ? weight[a] > weight[b] : a < b; });
    if (how == ReduceOrder::kFromHeaviest && n > 1) {
        const uint64_t* first = f.Cube(order[0]);
        // The weights have done their work, so their array now takes the distances. With 011
        // heaviest, 010 (one bit apart) goes before 110 (two bits apart).
        for (int64_t i = 0; i < n; ++i) {
            const uint64_t* c = f.Cube(i);
            int64_t apart = 0;
            for (int32_t w = 0; w < s.words; ++w) apart += cube::CountBits(c[w] ^ first[w]);
            weight[i] = apart;
        }
        std::sort(order + 1, order + n,
                  [&weight](int64_t a, int64_t b) { return weight[a] != weight[b] ? weight[a] < weight[b] : a < b; });
    }
    return true;
}

}  // namespace

Outcome ReduceCover(const HeuristicContext& context, CubeCover* f) {
    const CubeShape& s = f->Shape();
    int64_t n = f->Count();
    std::unique_ptr<int64_t[]> order = NewArray<int64_t>(n);
    std::unique_ptr<uint8_t[]> dropped = NewArray<uint8_t>(n);
    std::unique_ptr<uint64_t[]> smaller = NewArray<uint64_t>(s.words);
    if (!order || !dropped || !smaller || !OrderCubes(*f, context.reduceOrder, order.get())) return Outcome::Short();
    Outcome outcome = Outcome::Done();
    for (int64_t j = 0; j < n && outcome.IsDone(); ++j) {
        int64_t i = order[j];
        // The others, less those dropped already: a dropped cube is made
        // empty in place, which holds no pair.
        CoverPart parts[3];
        int32_t count = context.Parts(*f, i, parts);
        bool found = false;
        outcome = SmallestCubeOfMissed(parts, count, f->Cube(i), context.stack, &found, smaller.get());
        if (!outcome.IsDone()) break;
        if (found) {
            cube::Copy(s, f->Cube(i), smaller.get());
        } else {
            dropped[i] = 1;
            // Emptied at once, not after the loop: of two equal cubes the first taken is held by
            // the second, which must then no longer find the first, or both would be dropped.
            for (int32_t w = 0; w < s.words; ++w) f->Cube(i)[w] = 0;
        }
    }
    // Runs after a shortage too, to remove the emptied cubes. Removing them earlier would shift
    // the cubes that the numbers in order stand for.
    f->KeepIf([&dropped](int64_t i) { return dropped[i] == 0; });
    return outcome;
}

Outcome ReduceEachAlone(const HeuristicContext& context, const CubeCover& f, CubeCover* reduced) {
    const CubeShape& s = f.Shape();
    reduced->Reset(s);
    std::unique_ptr<uint64_t[]> smaller = NewArray<uint64_t>(s.words);
    if (!smaller) return Outcome::Short();
    for (int64_t i = 0; i < f.Count(); ++i) {
        CoverPart parts[3];
        int32_t count = context.Parts(f, i, parts);
        bool found = false;
        Outcome outcome = SmallestCubeOfMissed(parts, count, f.Cube(i), context.stack, &found, smaller.get());
        if (!outcome.IsDone()) return outcome;
        // Append is reached only for a cube that really shrank, so only its failure counts as a
        // shortage here.
        if (found && !cube::Equal(s, smaller.get(), f.Cube(i)) && !reduced->Append(smaller.get())) return Outcome::Short();
    }
    return Outcome::Done();
}
