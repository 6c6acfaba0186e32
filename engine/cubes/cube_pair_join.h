#ifndef TARVOLIN_ENGINE_CUBES_CUBE_PAIR_JOIN_H
#define TARVOLIN_ENGINE_CUBES_CUBE_PAIR_JOIN_H

#include <cstdint>

#include "containers/growable_array.h"
#include "engine/cubes/cube.h"
#include "tarvolin/outcome.h"

// The pairs (a, b) of two lists of cubes of one shape in which a is inside
// b (whole, or in its inputs alone), or a meets b, found without testing every pair: the join for the
// containment and the intersections of large sets of cubes (the primes'
// merges, the single cube containment of their results). Internal to
// engine/cubes.
//
// Each relation is decided input by input before the outputs: a can be
// inside b only where, at every input, b is free or has a's literal; a
// can meet b only where no input has opposite literals in the two. So
// the lists are split on the input that parts the most pairs (of the a
// cubes with a literal, the b cubes of the other literal, and for the
// insides the free a cubes from the b cubes with a literal), each cube
// going to
// the sublists of the values it may pair with (a cube of b free in the
// input to all of them), until a sublist pair is small (kLeafPairs) or
// no input parts enough of it; there every pair is tested whole. Each a
// cube lands in one sublist, so each pair is visited at most once.
//
// A join holds scratch of its own (the sublists, one count per input),
// kept between runs; it owns it and frees it when destroyed.
enum class CubeRelation : uint8_t {
    kInside,        // a inside b (cube::Contains(b, a))
    kInputsInside,  // a's states inside b's, whatever their outputs
    kMeets,         // a and b hold a pair in common (cube::Meets)
};

// What a visit of a pair asks of the join.
enum class JoinStep : uint8_t {
    kGoOn,     // go on with the next pair
    kSettled,  // a is answered: no more pairs of a
    kStop,     // stop the join
};

class CubePairJoin {
public:
    // Sublist pairs of at most this many pairs are tested whole: a split
    // costs a pass over both sublists and their literals, a test a few
    // words.
    static constexpr int64_t kLeafPairs = 4096;
    // The input to split on is chosen by the literals of at most about
    // this many cubes of each list, evenly spaced: a count of every cube of
    // the long lists near the root took a third of the primes' time, and
    // a sample chooses nearly as well.
    static constexpr int64_t kCountedCubes = 256;

    // Calls visit(a, b) for every pair of a cube a of the aCount cubes at
    // a and a cube b of the bCount at b in the relation (each pair once, in
    // no set order; a pointer of both lists may be the same cube, which is
    // then visited as a pair). The cubes must have no empty input and stay
    // where they are while the join runs. Returns Done(), Done() too when a visit stopped it (the
    // caller's visit knows), or Short() when the scratch could not grow.
    template <typename Visit>
    tarvolin::Outcome Run(const CubeShape& s, CubeRelation relation, const uint64_t* const* a, int64_t aCount,
                          const uint64_t* const* b, int64_t bCount, Visit&& visit);

private:
    // Where a sublist pair lies in lists_: aCount cube pointers from aAt,
    // bCount from bAt.
    struct Node {
        int64_t aAt, aCount, bAt, bCount;
    };

    // Chooses the input to split the node on: -1 when none parts more
    // pairs than the split would cost.
    int32_t ChooseInput(const Node& node);
    // Whether a and b are in the relation.
    bool Related(const uint64_t* a, const uint64_t* b) const {
        switch (relation_) {
            case CubeRelation::kInside:
                return cube::Contains(s_, b, a);
            case CubeRelation::kInputsInside: {
                uint64_t outside = 0;
                for (int32_t w = 0; w < s_.inputWords; ++w) outside |= a[w] & ~b[w];
                return outside == 0;
            }
            case CubeRelation::kMeets:
                break;
        }
        return cube::Meets(s_, a, b);
    }
    // Splits the node's lists on input v into the sublists of each of its
    // values; false when storage is short.
    bool Split(const Node& node, int32_t v, Node* zero, Node* one, Node* free);
    template <typename Visit>
    JoinStep Leaf(const Node& node, Visit& visit) const;
    template <typename Visit>
    bool Join(const Node& node, Visit& visit);

    CubeShape s_;
    CubeRelation relation_ = CubeRelation::kInside;
    bool stopped_ = false;
    bool short_ = false;
    GrowableArray<const uint64_t*> lists_;  // the sublists of the nodes on the path, each after its parent's
    GrowableArray<int64_t> counts_;         // ChooseInput: a0, a1, b0, b1 per input
};

template <typename Visit>
JoinStep CubePairJoin::Leaf(const Node& node, Visit& visit) const {
    const uint64_t* const* a = lists_.Data() + node.aAt;
    const uint64_t* const* b = lists_.Data() + node.bAt;
    for (int64_t i = 0; i < node.aCount; ++i) {
        for (int64_t j = 0; j < node.bCount; ++j) {
            if (!Related(a[i], b[j])) continue;
            JoinStep step = visit(a[i], b[j]);
            if (step == JoinStep::kStop) return step;
            if (step == JoinStep::kSettled) break;
        }
    }
    return JoinStep::kGoOn;
}

template <typename Visit>
bool CubePairJoin::Join(const Node& node, Visit& visit) {
    if (node.aCount == 0 || node.bCount == 0) return true;
    int32_t v = node.aCount * node.bCount <= kLeafPairs ? -1 : ChooseInput(node);
    if (v < 0) {
        if (Leaf(node, visit) == JoinStep::kStop) stopped_ = true;
        return !stopped_;
    }
    int64_t top = lists_.Size();
    Node zero, one, free;
    if (!Split(node, v, &zero, &one, &free)) {
        short_ = true;
        return false;
    }
    bool going = Join(zero, visit) && Join(one, visit) && Join(free, visit);
    (void)lists_.Resize(top);
    return going;
}

template <typename Visit>
tarvolin::Outcome CubePairJoin::Run(const CubeShape& s, CubeRelation relation, const uint64_t* const* a,
                                    int64_t aCount, const uint64_t* const* b, int64_t bCount, Visit&& visit) {
    s_ = s;
    relation_ = relation;
    stopped_ = short_ = false;
    lists_.Clear();
    if (!counts_.Resize(4 * static_cast<int64_t>(s.inputs)) || !lists_.Append(a, aCount) ||
        !lists_.Append(b, bCount))
        return tarvolin::Outcome::Short();
    Node root{0, aCount, aCount, bCount};
    Join(root, visit);
    lists_.Clear();
    return tarvolin::Outcome::DoneOrShort(!short_);
}

#endif
