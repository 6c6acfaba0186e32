// Tautology and the containment of a cube in a cover (unate_recursion.h).
//
// A level answers whether its cubes hold every (state, output) pair of its
// active outputs, in four steps taken until one closes it or only binate
// inputs are left:
//   1. narrow (unate::Narrow): outputs that a cube of every state serves
//      are answered; none left is a yes;
//   2. columns: an input value or an active output that no cube holds is a
//      no (the pairs with that value, or of that output, are missed);
//   3. unate inputs: where an input has literals of one polarity only, the
//      cover is a tautology exactly when its cofactor on the other side is,
//      and that cofactor is the cubes without the literal: they are kept;
//   4. split on the most binate input, the smaller cofactor first (or on
//      the outputs, unate::ConsiderOutputSplit), and a no of either is the
//      answer.
// A cover unate in every input thus ends in step 1 or 2: it is a tautology
// only with a cube of every state for each output.
//
// For a witness the level carries its path: the cube of the states it
// stands for (the tested cube with each split's and each unate step's side
// taken). The pairs a no names in step 1 or 2 (the path with the value, or
// the output, that nothing holds) are missed whole.

#include <cstring>

#include "engine/cubes/unate_level.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

namespace {

class Tautology {
public:
    Tautology(CubeStack* stack, int64_t witnessAt) : stack_(*stack), s_(stack->Shape()), witnessAt_(witnessAt) {}

    // Whether the level's cubes hold every pair of its active outputs;
    // pathAt is the level's path (-1 without a witness).
    Outcome Level(UnateLevel level, int64_t pathAt, bool* yes);

private:
    // A no at a level: the path, with its active outputs, input v at value
    // (v >= 0), and only output k (k >= 0).
    void Missed(const UnateLevel& level, int64_t pathAt, int32_t v, int value, int32_t k);
    // Step 2: a no when a column is empty.
    bool ColumnMissing(const UnateLevel& level, int64_t pathAt);
    // Step 3: keeps the cubes free in every unate input; false with none
    // such input. Needs the counts of unate::Choose.
    Outcome DropUnateLiterals(UnateLevel* level, int64_t pathAt, bool* dropped);

    CubeStack& stack_;
    const CubeShape& s_;
    int64_t witnessAt_;  // where a witness goes, or -1
};

void Tautology::Missed(const UnateLevel& level, int64_t pathAt, int32_t v, int value, int32_t k) {
    if (witnessAt_ < 0) return;
    uint64_t* witness = stack_.At(witnessAt_);
    cube::Copy(s_, witness, stack_.At(pathAt));
    const uint64_t* active = stack_.At(level.activeAt);
    for (int32_t w = 0; w < s_.outputWords; ++w) witness[s_.inputWords + w] = active[w];
    if (v >= 0) cube::SetInput(witness, v, value == 0 ? 1u : 2u);
    if (k >= 0) {
        for (int32_t w = 0; w < s_.outputWords; ++w) witness[s_.inputWords + w] = 0;
        cube::SetOutput(s_, witness, k);
    }
}

bool Tautology::ColumnMissing(const UnateLevel& level, int64_t pathAt) {
    // The union of the cubes, eight words at a time.
    uint64_t column[8];
    for (int32_t w0 = 0; w0 < s_.words; w0 += 8) {
        int32_t n = s_.words - w0 < 8 ? s_.words - w0 : 8;
        for (int32_t j = 0; j < n; ++j) column[j] = 0;
        for (int64_t i = 0; i < level.count; ++i) {
            const uint64_t* c = stack_.CubeAt(level.at, i) + w0;
            for (int32_t j = 0; j < n; ++j) column[j] |= c[j];
        }
        for (int32_t j = 0; j < n; ++j) {
            int32_t w = w0 + j;
            if (w < s_.inputWords) {
                uint64_t missing = (s_.ValidBits(w) & cube::kLowBits) & ~cube::FullPairs(column[j]);
                if (missing == 0) continue;
                int bit = __builtin_ctzll(missing);
                int value = ((column[j] >> bit) & 1u) == 0 ? 0 : 1;
                Missed(level, pathAt, w * 32 + bit / 2, value, -1);
                return true;
            }
            uint64_t missing = stack_.At(level.activeAt)[w - s_.inputWords] & ~column[j];
            if (missing == 0) continue;
            Missed(level, pathAt, -1, 0, (w - s_.inputWords) * 64 + __builtin_ctzll(missing));
            return true;
        }
    }
    return false;
}

Outcome Tautology::DropUnateLiterals(UnateLevel* level, int64_t pathAt, bool* dropped) {
    const int32_t* zeros = stack_.Zeros();
    const int32_t* ones = stack_.Ones();
    *dropped = false;
    int64_t maskAt = 0;
    if (!stack_.Push(s_.inputWords, &maskAt)) return Outcome::Short();
    uint64_t* mask = stack_.At(maskAt);
    for (int32_t w = 0; w < s_.inputWords; ++w) mask[w] = 0;
    for (int32_t v = 0; v < s_.inputs; ++v) {
        if ((zeros[v] > 0) == (ones[v] > 0)) continue;
        mask[v >> 5] |= uint64_t(1) << (2 * (v & 31));
        *dropped = true;
        // The side that matters is the one without the literal's states.
        if (pathAt >= 0) cube::SetInput(stack_.At(pathAt), v, ones[v] > 0 ? 1u : 2u);
    }
    if (*dropped) {
        int64_t kept = 0;
        for (int64_t i = 0; i < level->count; ++i) {
            uint64_t* c = stack_.CubeAt(level->at, i);
            uint64_t literal = 0;
            for (int32_t w = 0; w < s_.inputWords; ++w) literal |= ~cube::FullPairs(c[w]) & mask[w];
            if (literal != 0) continue;
            if (kept != i) cube::Copy(s_, stack_.CubeAt(level->at, kept), c);
            ++kept;
        }
        level->count = kept;
    }
    stack_.PopTo(level->at + level->count * s_.words);
    return Outcome::Done();
}

Outcome Tautology::Level(UnateLevel level, int64_t pathAt, bool* yes) {
    UnateChoice choice;
    for (;;) {
        if (!unate::Narrow(&stack_, &level)) {
            *yes = true;
            return Outcome::Done();
        }
        if (level.count == 0) {
            Missed(level, pathAt, -1, 0, -1);
            *yes = false;
            return Outcome::Done();
        }
        if (ColumnMissing(level, pathAt)) {
            *yes = false;
            return Outcome::Done();
        }
        choice = unate::Choose(&stack_, level, false);
        bool dropped = false;
        Outcome outcome = DropUnateLiterals(&level, pathAt, &dropped);
        if (!outcome.IsDone()) return outcome;
        if (!dropped) break;
    }
    // Only binate inputs have literals now, and some cube has one (else
    // every cube has every input free and step 1 or 2 closed the level).
    unate::ConsiderOutputSplit(&stack_, level, &choice);
    int32_t v = choice.input;
    int64_t zeroSide = level.count - choice.ones, oneSide = level.count - choice.zeros;
    int first = choice.outputSplit >= 0 || zeroSide <= oneSide ? 0 : 1;
    for (int side = 0; side < 2; ++side) {
        int value = side == 0 ? first : 1 - first;
        // The child's path goes below its level, which may shrink its
        // cubes and drop what is above them.
        int64_t top = stack_.Top();
        Outcome outcome = Outcome::Done();
        int64_t childPath = -1;
        if (pathAt >= 0) {
            if (stack_.Push(s_.words, &childPath)) {
                cube::Copy(s_, stack_.At(childPath), stack_.At(pathAt));
                if (choice.outputSplit < 0) cube::SetInput(stack_.At(childPath), v, value == 0 ? 1u : 2u);
            } else {
                outcome = Outcome::Short();
            }
        }
        UnateLevel child;
        if (outcome.IsDone()) outcome = unate::PushSide(&stack_, level, choice, value, &child);
        if (outcome.IsDone()) outcome = Level(child, childPath, yes);
        stack_.PopTo(top);
        if (!outcome.IsDone()) return outcome;
        if (!*yes) return Outcome::Done();
    }
    *yes = true;
    return Outcome::Done();
}

}  // namespace

Outcome IsTautology(const CoverPart* parts, int32_t partCount, CubeStack* stack, bool* yes) {
    *yes = false;
    int64_t top = stack->Top();
    UnateLevel level;
    Outcome outcome = stack->PrepareCounts() ? unate::PushFirstLevel(stack, parts, partCount, nullptr, &level)
                                             : Outcome::Short();
    if (outcome.IsDone()) outcome = Tautology(stack, -1).Level(level, -1, yes);
    stack->PopTo(top);
    return outcome;
}

Outcome CoversCube(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack, bool* yes,
                   uint64_t* witness) {
    const CubeShape& s = stack->Shape();
    *yes = false;
    if (cube::IsEmpty(s, c)) {
        *yes = true;
        return Outcome::Done();
    }
    int64_t top = stack->Top();
    int64_t witnessAt = -1, pathAt = -1;
    UnateLevel level;
    Outcome outcome = Outcome::Done();
    if (!stack->PrepareCounts()) outcome = Outcome::Short();
    if (outcome.IsDone() && witness != nullptr) {
        if (stack->Push(s.words, &witnessAt) && stack->Push(s.words, &pathAt))
            cube::Copy(s, stack->At(pathAt), c);
        else
            outcome = Outcome::Short();
    }
    if (outcome.IsDone()) outcome = unate::PushFirstLevel(stack, parts, partCount, c, &level);
    if (outcome.IsDone()) {
        // Only c's outputs are asked about.
        uint64_t* active = stack->At(level.activeAt);
        for (int32_t w = 0; w < s.outputWords; ++w) active[w] = c[s.inputWords + w];
        outcome = Tautology(stack, witnessAt).Level(level, pathAt, yes);
    }
    if (outcome.IsDone() && !*yes && witness != nullptr) cube::Copy(s, witness, stack->At(witnessAt));
    stack->PopTo(top);
    return outcome;
}

Outcome HeldOutputs(const CoverPart* parts, int32_t partCount, const uint64_t* c, CubeStack* stack, uint64_t* held) {
    const CubeShape& s = stack->Shape();
    for (int32_t w = 0; w < s.outputWords; ++w) held[w] = 0;
    if (cube::IsEmpty(s, c)) return Outcome::Done();
    int64_t top = stack->Top();
    UnateLevel level;
    Outcome outcome = stack->PrepareCounts() ? unate::PushFirstLevel(stack, parts, partCount, c, &level)
                                             : Outcome::Short();
    for (int32_t w = 0; w < s.outputWords && outcome.IsDone(); ++w) {
        for (uint64_t bits = c[s.inputWords + w]; bits != 0 && outcome.IsDone(); bits &= bits - 1) {
            // A level of output k alone: its cubes are those that serve k.
            int64_t childTop = stack->Top();
            uint64_t bit = bits & (~bits + 1);
            UnateLevel one;
            one.stride = level.stride;
            if (!stack->Push(s.outputWords, &one.activeAt) || !stack->PushCubes(level.count, &one.at)) {
                outcome = Outcome::Short();
                break;
            }
            uint64_t* active = stack->At(one.activeAt);
            for (int32_t j = 0; j < s.outputWords; ++j) active[j] = j == w ? bit : 0;
            one.count = 0;
            for (int64_t i = 0; i < level.count; ++i) {
                const uint64_t* cube = level.Cube(stack, i);
                if ((cube[s.inputWords + w] & bit) == 0) continue;
                cube::Copy(s, one.Cube(stack, one.count++), cube);
            }
            stack->PopTo(one.at + one.count * one.stride);
            bool yes = false;
            outcome = Tautology(stack, -1).Level(one, -1, &yes);
            if (outcome.IsDone() && yes) held[w] |= bit;
            stack->PopTo(childTop);
        }
    }
    stack->PopTo(top);
    return outcome;
}
