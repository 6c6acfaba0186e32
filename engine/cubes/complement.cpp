// The complement of a cover, and the smallest cube of what a cover misses
// of a cube (unate_recursion.h).
//
// A complement level, after narrowing (unate::Narrow: the outputs that a
// cube of every state serves have no missed pair), closes directly when it
// has no cube (everything of the active outputs is missed) or one (De
// Morgan: a cube for each literal, with the other value of that input,
// and one for the active outputs the cube does not serve). Otherwise it
// splits on the most binate input v (or, with none, the unate input with
// most literals), complements both cofactors and joins them: the cubes of
// the v side take v, those of the v' side take v', and a cube of one side
// that a cube of the other side holds is lifted (its literal dropped, as
// its states are missed on both sides); a cube of the v' side that a
// lifted v cube holds is dropped. Where the cover is unate in v, the
// cofactor on the side of its literals holds the other, so that every cube
// of the other side's complement is lifted without a test. A level split
// on its outputs (unate::ConsiderOutputSplit) joins the two halves' cubes,
// a cube taking the outputs of the other half's cubes whose states hold
// its states.
//
// A level leaves its answer where its cubes were (they are dead by then),
// so the stack above a level's cubes holds only the live recursion.

#include <cstring>

#include "engine/cubes/unate_level.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

// The joins test cubes of one side against those of the other for
// lifting when there are at most this many pairs (a join of two sides of
// two thousand cubes each takes a few milliseconds); larger ones keep their
// literals, the cover being as good a complement, only longer. cordic's
// complement has 1,191 cubes so, 5,287 with a quarter of the pairs.
constexpr int64_t kMaxJoinPairs = INT64_C(1) << 22;
// Where the split input is unate, every cube of one side is lifted without
// a test, and only the dropping of the other side's cubes inside them is
// tested, up to this many pairs: a complement that grows without bound
// (o64's, every split unate) meets its limit in a fraction of the time.
constexpr int64_t kMaxUnateJoinPairs = INT64_C(1) << 16;

class ComplementRecursion {
public:
    ComplementRecursion(CubeStack* stack, int64_t maxCubes)
        : stack_(*stack), s_(stack->Shape()), maxCubes_(maxCubes) {}

    // The complement of the level's cubes within its active outputs, left
    // at level.at (*count cubes).
    Outcome Level(UnateLevel level, int64_t* count);

private:
    // The complement of the level's one cube.
    Outcome DeMorgan(const UnateLevel& level, int64_t* count);
    // Joins the complements of the two halves of the outputs.
    Outcome JoinOutputs(const UnateLevel& level, int64_t lowAt, int64_t lows, int64_t highAt, int64_t highs,
                        int64_t* count);
    // Joins the complements of the two sides.
    Outcome Join(const UnateLevel& level, const UnateChoice& choice, int64_t oneAt, int64_t ones, int64_t zeroAt,
                 int64_t zeros, int64_t* count);

    CubeStack& stack_;
    const CubeShape& s_;
    int64_t maxCubes_;
    int64_t made_ = 0;  // cubes the leaves have made so far, all levels together
};

Outcome ComplementRecursion::DeMorgan(const UnateLevel& level, int64_t* count) {
    // The answer is built above the cube, then moved down over it.
    int64_t outAt = 0;
    int32_t most = s_.inputs + 1;
    if (!stack_.PushCubes(most, &outAt)) return Outcome::Short();
    const uint64_t* c = stack_.CubeAt(level.at, 0);
    const uint64_t* active = stack_.At(level.activeAt);
    int64_t n = 0;
    for (int32_t w = 0; w < s_.inputWords; ++w) {
        uint64_t literals = ~cube::FullPairs(c[w]) & (s_.ValidBits(w) & cube::kLowBits);
        for (; literals != 0; literals &= literals - 1) {
            int bit = __builtin_ctzll(literals);
            uint64_t* out = stack_.CubeAt(outAt, n++);
            cube::SetUniverse(s_, out);
            for (int32_t j = 0; j < s_.outputWords; ++j) out[s_.inputWords + j] = active[j];
            uint64_t pair = uint64_t(3) << bit;
            out[w] = (out[w] & ~pair) | (~c[w] & pair);
        }
    }
    uint64_t unserved = 0;
    for (int32_t j = 0; j < s_.outputWords; ++j) unserved |= active[j] & ~c[s_.inputWords + j];
    if (unserved != 0) {
        uint64_t* out = stack_.CubeAt(outAt, n++);
        cube::SetUniverse(s_, out);
        for (int32_t j = 0; j < s_.outputWords; ++j) out[s_.inputWords + j] = active[j] & ~c[s_.inputWords + j];
    }
    std::memmove(stack_.At(level.at), stack_.At(outAt), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
    stack_.PopTo(level.at + n * s_.words);
    *count = n;
    made_ += n;
    return Outcome::Done();
}

Outcome ComplementRecursion::Join(const UnateLevel& level, const UnateChoice& choice, int64_t oneAt, int64_t ones,
                                  int64_t zeroAt, int64_t zeros, int64_t* count) {
    int32_t v = choice.input;
    int64_t flagsAt = 0, outAt = 0;
    int64_t flagWords = (ones + zeros + 7) / 8 + 1;
    if (!stack_.Push(flagWords, &flagsAt) || !stack_.PushCubes(ones + zeros, &outAt)) return Outcome::Short();
    uint8_t* liftOne = reinterpret_cast<uint8_t*>(stack_.At(flagsAt));
    uint8_t* liftZero = liftOne + ones;
    std::memset(liftOne, 0, static_cast<size_t>(ones + zeros));
    // A cover with no literal v' has its v' cofactor inside its v one, so
    // the v side's complement is inside the v' side's: all of it lifts.
    bool liftAllOnes = choice.zeros == 0, liftAllZeros = choice.ones == 0;
    bool test = ones * zeros <= (liftAllOnes || liftAllZeros ? kMaxUnateJoinPairs : kMaxJoinPairs);
    for (int64_t i = 0; i < ones; ++i) {
        const uint64_t* a = stack_.CubeAt(oneAt, i);
        bool lift = liftAllOnes;
        for (int64_t j = 0; j < zeros && !lift && test; ++j) lift = cube::Contains(s_, stack_.CubeAt(zeroAt, j), a);
        liftOne[i] = lift ? 1 : 0;
    }
    for (int64_t j = 0; j < zeros; ++j) {
        const uint64_t* b = stack_.CubeAt(zeroAt, j);
        bool lift = liftAllZeros, drop = false;
        for (int64_t i = 0; i < ones && !drop && test; ++i) {
            const uint64_t* a = stack_.CubeAt(oneAt, i);
            if (!cube::Contains(s_, a, b)) continue;
            if (liftOne[i] != 0)
                drop = true;
            else
                lift = true;
        }
        liftZero[j] = drop ? 2 : lift ? 1 : 0;
    }
    int64_t n = 0;
    for (int64_t i = 0; i < ones; ++i) {
        uint64_t* out = stack_.CubeAt(outAt, n++);
        cube::Copy(s_, out, stack_.CubeAt(oneAt, i));
        cube::SetInput(out, v, liftOne[i] != 0 ? 3u : 2u);
    }
    for (int64_t j = 0; j < zeros; ++j) {
        if (liftZero[j] == 2) continue;
        uint64_t* out = stack_.CubeAt(outAt, n++);
        cube::Copy(s_, out, stack_.CubeAt(zeroAt, j));
        cube::SetInput(out, v, liftZero[j] != 0 ? 3u : 1u);
    }
    std::memmove(stack_.At(level.at), stack_.At(outAt), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
    stack_.PopTo(level.at + n * s_.words);
    *count = n;
    return Outcome::Done();
}

Outcome ComplementRecursion::JoinOutputs(const UnateLevel& level, int64_t lowAt, int64_t lows, int64_t highAt,
                                         int64_t highs, int64_t* count) {
    // Each half's cubes serve only its outputs. A cube of one half whose
    // states lie inside a cube of the other takes that cube's outputs too
    // (its states are missed there as well); of two cubes of the same
    // states the second goes.
    int64_t flagsAt = 0, outAt = 0;
    if (!stack_.Push((highs + 7) / 8 + 1, &flagsAt) || !stack_.PushCubes(lows + highs, &outAt)) return Outcome::Short();
    uint8_t* dropHigh = reinterpret_cast<uint8_t*>(stack_.At(flagsAt));
    std::memset(dropHigh, 0, static_cast<size_t>(highs));
    int64_t n = 0;
    for (int64_t i = 0; i < lows; ++i) cube::Copy(s_, stack_.CubeAt(outAt, n++), stack_.CubeAt(lowAt, i));
    for (int64_t j = 0; j < highs; ++j) cube::Copy(s_, stack_.CubeAt(outAt, lows + j), stack_.CubeAt(highAt, j));
    if (lows * highs <= kMaxJoinPairs) {
        for (int64_t i = 0; i < lows; ++i) {
            uint64_t* a = stack_.CubeAt(outAt, i);
            const uint64_t* low = stack_.CubeAt(lowAt, i);
            for (int64_t j = 0; j < highs; ++j) {
                uint64_t* b = stack_.CubeAt(outAt, lows + j);
                const uint64_t* high = stack_.CubeAt(highAt, j);
                uint64_t aOutside = 0, bOutside = 0;
                for (int32_t w = 0; w < s_.inputWords; ++w) {
                    aOutside |= low[w] & ~high[w];
                    bOutside |= high[w] & ~low[w];
                }
                if (aOutside == 0)
                    for (int32_t w = s_.inputWords; w < s_.words; ++w) a[w] |= high[w];
                if (bOutside == 0)
                    for (int32_t w = s_.inputWords; w < s_.words; ++w) b[w] |= low[w];
                if (aOutside == 0 && bOutside == 0) dropHigh[j] = 1;
            }
        }
    }
    n = lows;
    for (int64_t j = 0; j < highs; ++j) {
        if (dropHigh[j] != 0) continue;
        if (n != lows + j) cube::Copy(s_, stack_.CubeAt(outAt, n), stack_.CubeAt(outAt, lows + j));
        ++n;
    }
    std::memmove(stack_.At(level.at), stack_.At(outAt), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
    stack_.PopTo(level.at + n * s_.words);
    *count = n;
    return Outcome::Done();
}

Outcome ComplementRecursion::Level(UnateLevel level, int64_t* count) {
    if (!unate::Narrow(&stack_, &level)) {
        stack_.PopTo(level.at);
        *count = 0;
        return Outcome::Done();
    }
    if (level.count == 0) {
        int64_t at = 0;
        if (!stack_.PushCubes(1, &at)) return Outcome::Short();
        uint64_t* out = stack_.CubeAt(level.at, 0);
        cube::SetUniverse(s_, out);
        std::memcpy(out + s_.inputWords, stack_.At(level.activeAt), sizeof(uint64_t) * s_.outputWords);
        *count = 1;
        ++made_;
        return Outcome::Done();
    }
    if (level.count == 1) return DeMorgan(level, count);
    // The leaves' cubes all go to the complement but for the few a join
    // drops: past the limit, the complement would be too.
    if (made_ > maxCubes_) return Outcome::PastLimit(Limit::kComplementCubes, maxCubes_);
    int32_t unit = -1;
    int unitValue = 0;
    if (unate::FindUnitCube(&stack_, level, &unit, &unitValue)) {
        // A cube of one literal: nothing is missed on its side, and the
        // other side's complement takes the other literal.
        UnateLevel other;
        int64_t n = 0;
        Outcome outcome = unate::PushCofactor(&stack_, level, unit, 1 - unitValue, &other);
        if (outcome.IsDone()) outcome = Level(other, &n);
        if (!outcome.IsDone()) return outcome;
        for (int64_t i = 0; i < n; ++i) cube::SetInput(stack_.CubeAt(other.at, i), unit, unitValue == 0 ? 2u : 1u);
        std::memmove(stack_.At(level.at), stack_.At(other.at), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
        stack_.PopTo(level.at + n * s_.words);
        *count = n;
        return Outcome::Done();
    }
    UnateChoice choice = unate::Choose(&stack_, level, true);
    unate::ConsiderOutputSplit(&stack_, level, &choice);
    UnateLevel one, zero;
    int64_t ones = 0, zeros = 0;
    // Side 1 (the input's value 1, or the upper outputs) first.
    Outcome outcome = unate::PushSide(&stack_, level, choice, 1, &one);
    if (outcome.IsDone()) outcome = Level(one, &ones);
    if (outcome.IsDone()) outcome = unate::PushSide(&stack_, level, choice, 0, &zero);
    if (outcome.IsDone()) outcome = Level(zero, &zeros);
    if (outcome.IsDone()) {
        if (choice.outputSplit >= 0)
            outcome = JoinOutputs(level, zero.at, zeros, one.at, ones, count);
        else
            outcome = Join(level, choice, one.at, ones, zero.at, zeros, count);
    }
    return outcome;
}

// The smallest cube of what a level misses, into the cube at resultAt.
class SmallestCubeRecursion {
public:
    explicit SmallestCubeRecursion(CubeStack* stack) : stack_(*stack), s_(stack->Shape()) {}

    Outcome Level(UnateLevel level, int64_t resultAt, bool* found);

private:
    // The smallest cube of the complement of the level's one cube.
    void OfOneCube(const UnateLevel& level, uint64_t* result);

    CubeStack& stack_;
    const CubeShape& s_;
};

void SmallestCubeRecursion::OfOneCube(const UnateLevel& level, uint64_t* result) {
    // De Morgan's cubes: one per literal (every state with the other
    // value of that input) and one of the active outputs the cube does not
    // serve. Two or more of them span every state.
    const uint64_t* c = stack_.CubeAt(level.at, 0);
    const uint64_t* active = stack_.At(level.activeAt);
    int32_t literals = cube::InputLiterals(s_, c);
    uint64_t unserved = 0;
    for (int32_t j = 0; j < s_.outputWords; ++j) unserved |= active[j] & ~c[s_.inputWords + j];
    int32_t first = -1;
    if (literals == 1 && unserved == 0) {
        for (int32_t w = 0; w < s_.inputWords && first < 0; ++w) {
            uint64_t l = ~cube::FullPairs(c[w]) & (s_.ValidBits(w) & cube::kLowBits);
            if (l != 0) first = w * 32 + __builtin_ctzll(l) / 2;
        }
    }
    uint32_t pair = first >= 0 ? cube::Input(c, first) ^ 3u : 3u;
    cube::SetUniverse(s_, result);
    if (first >= 0) cube::SetInput(result, first, pair);
    for (int32_t j = 0; j < s_.outputWords; ++j)
        result[s_.inputWords + j] = literals > 0 ? active[j] : active[j] & ~c[s_.inputWords + j];
}

Outcome SmallestCubeRecursion::Level(UnateLevel level, int64_t resultAt, bool* found) {
    if (!unate::Narrow(&stack_, &level)) {
        *found = false;
        return Outcome::Done();
    }
    uint64_t* result = stack_.At(resultAt);
    *found = true;
    if (level.count == 0) {
        cube::SetUniverse(s_, result);
        std::memcpy(result + s_.inputWords, stack_.At(level.activeAt), sizeof(uint64_t) * s_.outputWords);
        return Outcome::Done();
    }
    if (level.count == 1) {
        OfOneCube(level, result);
        return Outcome::Done();
    }
    UnateChoice choice = unate::Choose(&stack_, level, true);
    unate::ConsiderOutputSplit(&stack_, level, &choice);
    int value = 0;
    if (unate::FindUnitCube(&stack_, level, &choice.input, &value)) {
        // A cube of one literal first: its side closes at once, and the
        // literal is not carried down every path below.
        choice.outputSplit = -1;
    }
    int32_t v = choice.input;
    int64_t top = stack_.Top(), sideAt = 0;
    if (!stack_.PushCubes(1, &sideAt)) return Outcome::Short();
    bool any = false;
    for (int value = 1; value >= 0; --value) {
        int64_t childTop = stack_.Top();
        UnateLevel child;
        bool sideFound = false;
        Outcome outcome = unate::PushSide(&stack_, level, choice, value, &child);
        if (outcome.IsDone()) outcome = Level(child, sideAt, &sideFound);
        stack_.PopTo(childTop);
        if (!outcome.IsDone()) {
            stack_.PopTo(top);
            return outcome;
        }
        if (!sideFound) continue;
        uint64_t* side = stack_.At(sideAt);
        uint64_t* into = stack_.At(resultAt);
        if (choice.outputSplit < 0) cube::SetInput(side, v, value == 0 ? 1u : 2u);
        if (any)
            cube::Supercube(s_, into, into, side);
        else
            cube::Copy(s_, into, side);
        any = true;
    }
    stack_.PopTo(top);
    *found = any;
    return Outcome::Done();
}

}  // namespace

Outcome Complement(const CoverPart* parts, int32_t partCount, int64_t maxCubes, CubeStack* stack, CubeCover* result) {
    const CubeShape& s = stack->Shape();
    result->Reset(s);
    int64_t top = stack->Top(), count = 0;
    UnateLevel level;
    Outcome outcome = stack->PrepareCounts() ? unate::PushFirstLevel(stack, parts, partCount, nullptr, &level)
                                             : Outcome::Short();
    if (outcome.IsDone()) outcome = ComplementRecursion(stack, maxCubes).Level(level, &count);
    if (outcome.IsDone() && count > maxCubes) outcome = Outcome::PastLimit(Limit::kComplementCubes, maxCubes);
    if (outcome.IsDone() && !result->Append(stack->At(level.at), count)) outcome = Outcome::Short();
    if (!outcome.IsDone()) result->Reset(s);
    stack->PopTo(top);
    return outcome;
}

Outcome SmallestCubeOfMissed(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack,
                             bool* found, uint64_t* smallest) {
    const CubeShape& s = stack->Shape();
    *found = false;
    if (cube::IsEmpty(s, c)) return Outcome::Done();
    int64_t top = stack->Top(), resultAt = 0;
    UnateLevel level;
    Outcome outcome = Outcome::Done();
    if (!stack->PrepareCounts() || !stack->PushCubes(1, &resultAt)) outcome = Outcome::Short();
    if (outcome.IsDone()) outcome = unate::PushFirstLevel(stack, parts, partCount, c, &level);
    if (outcome.IsDone()) {
        uint64_t* active = stack->At(level.activeAt);
        for (int32_t w = 0; w < s.outputWords; ++w) active[w] = c[s.inputWords + w];
        outcome = SmallestCubeRecursion(stack).Level(level, resultAt, found);
    }
    if (outcome.IsDone() && *found) cube::Intersect(s, smallest, stack->At(resultAt), c);
    stack->PopTo(top);
    return outcome;
}
