#include "engine/cubes/cube_pair_join.h"

#include <cstring>

int32_t CubePairJoin::ChooseInput(const Node& node) {
    int64_t* counts = counts_.Data();
    std::memset(counts, 0, sizeof(int64_t) * 4 * static_cast<size_t>(s_.inputs));
    // counts[4v]: a cubes with v', [4v + 1]: with v; [4v + 2], [4v + 3]: b's;
    // of a long list, every step-th cube, scaled back.
    int64_t scale[2] = {1, 1};
    for (int side = 0; side < 2; ++side) {
        const uint64_t* const* list = lists_.Data() + (side == 0 ? node.aAt : node.bAt);
        int64_t n = side == 0 ? node.aCount : node.bCount;
        int64_t step = n > kCountedCubes ? n / kCountedCubes : 1;
        scale[side] = step;
        for (int64_t i = 0; i < n; i += step) {
            const uint64_t* c = list[i];
            for (int32_t w = 0; w < s_.inputWords; ++w) {
                uint64_t literals = ~cube::FullPairs(c[w]) & (s_.ValidBits(w) & cube::kLowBits);
                for (; literals != 0; literals &= literals - 1) {
                    int bit = __builtin_ctzll(literals);
                    int32_t v = w * 32 + bit / 2;
                    // Pair 01 is v', 10 is v (empty inputs are not in a list's cubes).
                    ++counts[4 * v + 2 * side + (((c[w] >> bit) & 1u) != 0 ? 0 : 1)];
                }
            }
        }
    }
    int32_t best = -1;
    int64_t bestParted = 4 * (node.aCount + node.bCount);  // a split must part more pairs than it costs
    for (int32_t v = 0; v < s_.inputs; ++v) {
        const int64_t* c = counts + 4 * v;
        int64_t a0 = c[0] * scale[0], a1 = c[1] * scale[0], b0 = c[2] * scale[1], b1 = c[3] * scale[1];
        int64_t parted = a0 * b1 + a1 * b0;
        if (relation_ != CubeRelation::kMeets) {
            int64_t aFree = node.aCount - a0 - a1;  // a sample's count may pass the list's
            if (aFree > 0) parted += aFree * (b0 + b1);
        }
        if (parted > bestParted) {
            bestParted = parted;
            best = v;
        }
    }
    return best;
}

bool CubePairJoin::Split(const Node& node, int32_t v, Node* zero, Node* one, Node* free) {
    int64_t at = lists_.Size();
    if (!lists_.Resize(at + node.aCount + node.bCount)) return false;
    const uint64_t** lists = lists_.Data();
    // The a cubes as zeros, ones, frees; the b cubes as zeros, frees, ones,
    // so that each a sublist's partners lie together.
    int64_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    for (int64_t i = 0; i < node.aCount; ++i) {
        uint32_t pair = cube::Input(lists[node.aAt + i], v);
        a0 += pair == 1u;
        a1 += pair == 2u;
    }
    for (int64_t j = 0; j < node.bCount; ++j) {
        uint32_t pair = cube::Input(lists[node.bAt + j], v);
        b0 += pair == 1u;
        b1 += pair == 2u;
    }
    int64_t af = node.aCount - a0 - a1, bf = node.bCount - b0 - b1;
    int64_t next[3] = {at, at + a0, at + a0 + a1};  // by pair 1, 2, 3 - 1
    for (int64_t i = 0; i < node.aCount; ++i) {
        const uint64_t* c = lists[node.aAt + i];
        lists[next[cube::Input(c, v) - 1]++] = c;
    }
    int64_t bAt = at + node.aCount;
    int64_t bNext[3] = {bAt, bAt + b0 + bf, bAt + b0};  // zeros, ones after the frees, frees
    for (int64_t j = 0; j < node.bCount; ++j) {
        const uint64_t* c = lists[node.bAt + j];
        lists[bNext[cube::Input(c, v) - 1]++] = c;
    }
    *zero = Node{at, a0, bAt, b0 + bf};
    *one = Node{at + a0, a1, bAt + b0, bf + b1};
    if (relation_ != CubeRelation::kMeets)
        *free = Node{at + a0 + a1, af, bAt + b0, bf};
    else
        *free = Node{at + a0 + a1, af, bAt, node.bCount};
    return true;
}
