#include "engine/cubes/cube_cover.h"

#include <algorithm>

#include "containers/new_array.h"

bool RemoveContainedCubes(CubeCover* cover) {
    const CubeShape& s = cover->Shape();
    int64_t count = cover->Count();
    if (count == 0) return true;
    // A cube holds another only if it has at least as many bits set: the
    // cubes are visited by falling bit count (of equal counts, in cover
    // order), each against the kept ones visited before it.
    std::unique_ptr<int64_t[]> order = NewArray<int64_t>(count);
    std::unique_ptr<int32_t[]> bits = NewArray<int32_t>(count);
    std::unique_ptr<uint8_t[]> keep = NewArray<uint8_t>(count);
    std::unique_ptr<int64_t[]> kept = NewArray<int64_t>(count);
    if (!order || !bits || !keep || !kept) return false;
    for (int64_t i = 0; i < count; ++i) {
        const uint64_t* c = cover->Cube(i);
        int32_t n = 0;
        for (int32_t w = 0; w < s.words; ++w) n += cube::CountBits(c[w]);
        bits[i] = n;
        order[i] = i;
    }
    std::sort(order.get(), order.get() + count, [&bits](int64_t a, int64_t b) {
        return bits[a] != bits[b] ? bits[a] > bits[b] : a < b;
    });
    int64_t keptCount = 0;
    for (int64_t j = 0; j < count; ++j) {
        int64_t i = order[j];
        const uint64_t* c = cover->Cube(i);
        bool drop = cube::IsEmpty(s, c);
        for (int64_t t = 0; t < keptCount && !drop; ++t) drop = cube::Contains(s, cover->Cube(kept[t]), c);
        keep[i] = drop ? 0 : 1;
        if (!drop) kept[keptCount++] = i;
    }
    cover->KeepIf([&keep](int64_t i) { return keep[i] != 0; });
    return true;
}

CoverCost CostOf(const CubeCover& cover) {
    CoverCost cost;
    cost.cubes = cover.Count();
    for (int64_t i = 0; i < cover.Count(); ++i)
        cost.literals += cube::InputLiterals(cover.Shape(), cover.Cube(i)) + cube::OutputCount(cover.Shape(), cover.Cube(i));
    return cost;
}
