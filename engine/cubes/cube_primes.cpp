// The primes of a function by the recursive method on cofactors
// (cube_primes.h), over levels laid on the recursion's stack
// (unate_level.h). A level's answer is the primes of its cubes within its
// active outputs: a prime's output bits are the active outputs it is an
// implicant of, and it is an implicant of every inactive one as well (an
// output is inactive at a level where every state of it is in the
// function, or outside the half an output split gave it). The parent
// takes a side's primes into its own outputs by adding the outputs that
// are active at the parent and not at the side.
//
// A level's steps:
//   Narrow     the outputs a cube of every state serves are set aside
//              (unate::Narrow): every prime is an implicant of them, and
//              the cube of every state serving only them (no active
//              output) is a prime unless a prime of the rest has every
//              input free (AddSetAsidePrime);
//   Close      no cube: no prime; one cube, or no binate input and every
//              cube serving every active output (a unate function of the
//              inputs, the same for each output): the cubes that no other
//              holds;
//   UnitCube   a cube of one literal x serving every active output: the
//              primes are x and those of F_x' (F_x is every pair);
//   Split      on the most binate input x, or, with none, on the active
//              outputs in two halves, each side's primes found by a level
//              of its own;
//   Merge      with P1 and P0 the two sides' primes taken into the level's
//              outputs: a cube of one side that a cube of the other holds
//              but for the split variable gives no prime with its side's
//              literal (the intersection of the two holds it); every other
//              takes its side's literal (x or x', or its side's outputs);
//              and the intersections of a cube of each side that meet
//              (those of the same states one, with the outputs of all:
//              the states are an implicant of each), less those another
//              intersection holds. On an input split a
//              cube held whole by one of the other side is a prime free of
//              x itself, and its other intersections lie inside it, so
//              only the cubes held by none meet.
//
// The joins of the merges and of Close (every pair held or met) go
// through CubePairJoin, which splits the lists on inputs rather than test
// every pair. A level leaves its answer where its cubes were; the stack
// above it holds only the live recursion.

#include "engine/cubes/cube_primes.h"

#include <algorithm>
#include <cstring>

#include "engine/cubes/cube_pair_join.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/states_index.h"
#include "engine/cubes/unate_level.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

// The bits of output word w from output `split` on.
inline uint64_t From(int32_t split, int32_t w) {
    int32_t first = w * 64;
    if (split <= first) return ~uint64_t(0);
    if (split >= first + 64) return 0;
    return ~((uint64_t(1) << (split - first)) - 1);
}

class PrimeRecursion {
public:
    PrimeRecursion(CubeStack* stack, int64_t maxPrimes) : stack_(*stack), s_(stack->Shape()), maxPrimes_(maxPrimes) {
        meets_.Reset(s_);
    }
    ~PrimeRecursion() { meets_.Release(); }

    // The primes of the level's cubes within its active outputs, left at
    // level.at (*count cubes); the level's active outputs as narrowed are
    // left at level.activeAt.
    Outcome Level(UnateLevel level, int64_t* count);

private:
    // Whether a cube of every state serves an active output.
    bool SetsAsideOutputs(const UnateLevel& level);
    // Whether every cube serves every active output.
    bool ServeAlike(const UnateLevel& level);
    // The level's cubes that no other holds, their outputs the active ones.
    Outcome Close(const UnateLevel& level, int64_t* count);
    Outcome UnitCube(const UnateLevel& level, int32_t input, int value, int64_t* count);
    Outcome Split(const UnateLevel& level, const UnateChoice& choice, int64_t* count);
    // Adds to a side's primes the outputs active at the level and not at
    // the side.
    void TakeIntoLevel(const UnateLevel& level, const UnateLevel& side, int64_t count);
    Outcome Merge(const UnateLevel& level, const UnateChoice& choice, int64_t oneAt, int64_t ones, int64_t zeroAt,
                  int64_t zeros, int64_t* count);
    // Merge: flags held[i] (1) for the cubes of the first list that a cube
    // of the second holds but for the split variable (2 where the two are
    // the same cube, on an input split).
    Outcome MarkHeld(const UnateChoice& choice, GrowableArray<const uint64_t*>& cubes,
                     GrowableArray<const uint64_t*>& by, GrowableArray<uint8_t>* held);
    // Merge: the intersections of the pairs of the two lists that meet,
    // into meets_ (those of the same states as one, with the outputs of
    // all), with meetHeld_ set for those another of them or one of others
    // holds.
    Outcome Intersections(GrowableArray<const uint64_t*>& ones, GrowableArray<const uint64_t*>& zeros,
                          GrowableArray<const uint64_t*>& others);
    // Intersections: sets meetHeld_ for meets_.
    Outcome KeepLargest(GrowableArray<const uint64_t*>& others);
    // Marks in held the cubes of the list that another of it, or one of
    // others, holds (of equal cubes of the list the first stays).
    Outcome MarkContained(GrowableArray<const uint64_t*>& cubes, GrowableArray<const uint64_t*>& others,
                          GrowableArray<uint8_t>* held);
    Outcome AddSetAsidePrime(const UnateLevel& level, int64_t* count);

    CubeStack& stack_;
    const CubeShape& s_;
    int64_t maxPrimes_;
    int64_t meetPairs_ = 0;  // the pairs the merges met so far
    CubePairJoin join_;
    // Merge and Close: the cubes of each list as pointers (into the stack
    // or meets_), their flags, and the intersections.
    GrowableArray<const uint64_t*> ones_, zeros_, freeOnes_, freeZeros_, others_, meetList_;
    GrowableArray<uint8_t> oneHeld_, zeroHeld_, meetHeld_;
    GrowableArray<int32_t> sizes_;  // KeepLargest: the bits of each intersection
    GrowableArray<int64_t> order_;  // KeepLargest: the intersections by falling size
    StatesIndex meets_;              // Merge: the intersections, one per states
    GrowableArray<uint64_t> meet_;  // Intersections: one intersection
};

bool PrimeRecursion::SetsAsideOutputs(const UnateLevel& level) {
    const uint64_t* active = stack_.At(level.activeAt);
    for (int64_t i = 0; i < level.count; ++i) {
        const uint64_t* c = level.Cube(&stack_, i);
        if (!cube::InputsFree(s_, c)) continue;
        for (int32_t w = 0; w < s_.outputWords; ++w)
            if ((c[s_.inputWords + w] & active[w]) != 0) return true;
    }
    return false;
}

bool PrimeRecursion::ServeAlike(const UnateLevel& level) {
    const uint64_t* active = stack_.At(level.activeAt);
    for (int64_t i = 0; i < level.count; ++i) {
        const uint64_t* c = level.Cube(&stack_, i);
        for (int32_t w = 0; w < s_.outputWords; ++w)
            if ((active[w] & ~c[s_.inputWords + w]) != 0) return false;
    }
    return true;
}

Outcome PrimeRecursion::MarkContained(GrowableArray<const uint64_t*>& cubes, GrowableArray<const uint64_t*>& others,
                                      GrowableArray<uint8_t>* held) {
    int64_t n = cubes.Size();
    if (!held->Resize(0) || !held->Resize(n)) return Outcome::Short();
    // The holders: the list itself, then the others.
    int64_t first = others.Size();
    if (!others.Append(cubes.Data(), n)) return Outcome::Short();
    const uint64_t* const* list = cubes.Data();
    const uint64_t* low = n > 0 ? list[0] : nullptr;
    const uint64_t* high = n > 0 ? list[n - 1] : nullptr;
    uint8_t* flags = held->Data();
    int32_t words = s_.words;
    // The list's cubes lie one after another, in the order of their
    // places: a cube's flag is found from its address.
    Outcome outcome = join_.Run(s_, CubeRelation::kInside, list, n, others.Data(), others.Size(),
                                [&](const uint64_t* a, const uint64_t* b) {
                                    if (a == b) return JoinStep::kGoOn;
                                    bool inList = b >= low && b <= high;
                                    if (inList && b > a && cube::Equal(s_, a, b)) return JoinStep::kGoOn;
                                    flags[(a - low) / words] = 1;
                                    return JoinStep::kSettled;
                                });
    (void)others.Resize(first);
    return outcome;
}

Outcome PrimeRecursion::Close(const UnateLevel& level, int64_t* count) {
    const uint64_t* active = stack_.At(level.activeAt);
    ones_.Clear();
    others_.Clear();
    if (!ones_.Reserve(level.count)) return Outcome::Short();
    for (int64_t i = 0; i < level.count; ++i) {
        uint64_t* c = level.Cube(&stack_, i);
        for (int32_t w = 0; w < s_.outputWords; ++w) c[s_.inputWords + w] &= active[w];
        (void)ones_.Append(c);
    }
    Outcome outcome = MarkContained(ones_, others_, &oneHeld_);
    if (!outcome.IsDone()) return outcome;
    int64_t kept = 0;
    for (int64_t i = 0; i < level.count; ++i) {
        if (oneHeld_[i] != 0) continue;
        if (kept != i) cube::Copy(s_, stack_.CubeAt(level.at, kept), stack_.CubeAt(level.at, i));
        ++kept;
    }
    stack_.PopTo(level.at + kept * s_.words);
    *count = kept;
    return Outcome::Done();
}

void PrimeRecursion::TakeIntoLevel(const UnateLevel& level, const UnateLevel& side, int64_t count) {
    const uint64_t* active = stack_.At(level.activeAt);
    const uint64_t* sideActive = stack_.At(side.activeAt);
    for (int64_t i = 0; i < count; ++i) {
        uint64_t* c = stack_.CubeAt(side.at, i);
        for (int32_t w = 0; w < s_.outputWords; ++w) c[s_.inputWords + w] |= active[w] & ~sideActive[w];
    }
}

Outcome PrimeRecursion::UnitCube(const UnateLevel& level, int32_t input, int value, int64_t* count) {
    UnateLevel other;
    int64_t n = 0;
    Outcome outcome = unate::PushCofactor(&stack_, level, input, 1 - value, &other);
    if (outcome.IsDone()) outcome = Level(other, &n);
    if (!outcome.IsDone()) return outcome;
    TakeIntoLevel(level, other, n);
    // The literal's cube, unless F_x' holds every pair too: its prime of
    // every state holds it.
    const uint64_t* active = stack_.At(level.activeAt);
    bool everything = false;
    for (int64_t i = 0; i < n && !everything; ++i) {
        const uint64_t* c = stack_.CubeAt(other.at, i);
        bool all = cube::InputsFree(s_, c);
        for (int32_t w = 0; w < s_.outputWords && all; ++w) all = c[s_.inputWords + w] == active[w];
        everything = all;
    }
    if (!everything) {
        int64_t at = 0;
        if (!stack_.PushCubes(1, &at)) return Outcome::Short();
        uint64_t* c = stack_.At(at);
        cube::SetUniverse(s_, c);
        cube::SetInput(c, input, value == 0 ? 1u : 2u);
        for (int32_t w = 0; w < s_.outputWords; ++w) c[s_.inputWords + w] = stack_.At(level.activeAt)[w];
        ++n;
    }
    std::memmove(stack_.At(level.at), stack_.At(other.at), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
    stack_.PopTo(level.at + n * s_.words);
    *count = n;
    return Outcome::Done();
}

Outcome PrimeRecursion::MarkHeld(const UnateChoice& choice, GrowableArray<const uint64_t*>& cubes,
                                 GrowableArray<const uint64_t*>& by, GrowableArray<uint8_t>* held) {
    int64_t n = cubes.Size();
    if (!held->Resize(0) || !held->Resize(n)) return Outcome::Short();
    if (n == 0) return Outcome::Done();
    const uint64_t* low = cubes[0];
    uint8_t* flags = held->Data();
    int32_t words = s_.words;
    bool inputSplit = choice.outputSplit < 0;
    if (inputSplit) {
        return join_.Run(s_, CubeRelation::kInside, cubes.Data(), n, by.Data(), by.Size(),
                         [&](const uint64_t* a, const uint64_t* b) {
                             flags[(a - low) / words] = cube::Equal(s_, a, b) ? 2 : 1;
                             return JoinStep::kSettled;
                         });
    }
    // On an output split, held in the inputs alone.
    return join_.Run(s_, CubeRelation::kInputsInside, cubes.Data(), n, by.Data(), by.Size(),
                     [&](const uint64_t* a, const uint64_t*) {
                         flags[(a - low) / words] = 1;
                         return JoinStep::kSettled;
                     });
}

Outcome PrimeRecursion::Intersections(GrowableArray<const uint64_t*>& ones, GrowableArray<const uint64_t*>& zeros,
                                      GrowableArray<const uint64_t*>& others) {
    meets_.Reset(s_);
    if (!meet_.Resize(s_.words)) return Outcome::Short();
    bool past = false, shortOfRoom = false;
    Outcome outcome = join_.Run(s_, CubeRelation::kMeets, ones.Data(), ones.Size(), zeros.Data(), zeros.Size(),
                                [&](const uint64_t* a, const uint64_t* b) {
                                    if (++meetPairs_ > kMaxPrimeMeetPairs) {
                                        past = true;
                                        return JoinStep::kStop;
                                    }
                                    cube::Intersect(s_, meet_.Data(), a, b);
                                    if (!meets_.Add(meet_.Data())) {
                                        shortOfRoom = true;
                                        return JoinStep::kStop;
                                    }
                                    if (meets_.Count() > maxPrimes_) {
                                        past = true;
                                        return JoinStep::kStop;
                                    }
                                    return JoinStep::kGoOn;
                                });
    if (outcome.IsDone() && shortOfRoom) outcome = Outcome::Short();
    if (outcome.IsDone() && past) outcome = Outcome::PastLimit(Limit::kPrimes, maxPrimes_);
    if (!outcome.IsDone()) return outcome;
    return KeepLargest(others);
}

Outcome PrimeRecursion::KeepLargest(GrowableArray<const uint64_t*>& others) {
    // By falling size (bits set), of one size in the order of their words,
    // so that equal cubes are neighbours and a cube can be held only by
    // those before it.
    int64_t n = meets_.Count();
    if (!meetHeld_.Resize(0) || !meetHeld_.Resize(n) || !sizes_.Resize(n) || !order_.Resize(n))
        return Outcome::Short();
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t* c = meets_.Cover().Cube(i);
        int32_t bits = 0;
        for (int32_t w = 0; w < s_.words; ++w) bits += cube::CountBits(c[w]);
        sizes_[i] = bits;
        order_[i] = i;
    }
    std::sort(order_.begin(), order_.end(), [this](int64_t a, int64_t b) {
        if (sizes_[a] != sizes_[b]) return sizes_[a] > sizes_[b];
        const uint64_t* x = meets_.Cover().Cube(a);
        const uint64_t* y = meets_.Cover().Cube(b);
        for (int32_t w = 0; w < s_.words; ++w)
            if (x[w] != y[w]) return x[w] < y[w];
        return a < b;
    });
    // One size at a time: its cubes (each once) against the others and the
    // larger intersections kept so far.
    int64_t first = others.Size();
    for (int64_t from = 0; from < n;) {
        int64_t to = from;
        meetList_.Clear();
        while (to < n && sizes_[order_[to]] == sizes_[order_[from]]) {
            int64_t i = order_[to];
            if (to > from && cube::Equal(s_, meets_.Cover().Cube(i), meets_.Cover().Cube(order_[to - 1])))
                meetHeld_[i] = 1;
            else if (!meetList_.Append(meets_.Cover().Cube(i)))
                return Outcome::Short();
            ++to;
        }
        const uint64_t* base = meets_.Cover().Cube(0);
        uint8_t* held = meetHeld_.Data();
        int32_t words = s_.words;
        Outcome outcome = join_.Run(s_, CubeRelation::kInside, meetList_.Data(), meetList_.Size(), others.Data(),
                                    others.Size(), [&](const uint64_t* a, const uint64_t*) {
                                        held[(a - base) / words] = 1;
                                        return JoinStep::kSettled;
                                    });
        if (!outcome.IsDone()) return outcome;
        for (int64_t j = 0; j < meetList_.Size(); ++j) {
            const uint64_t* c = meetList_[j];
            if (held[(c - base) / words] == 0 && !others.Append(c)) return Outcome::Short();
        }
        from = to;
    }
    (void)others.Resize(first);
    return Outcome::Done();
}

Outcome PrimeRecursion::Merge(const UnateLevel& level, const UnateChoice& choice, int64_t oneAt, int64_t ones,
                              int64_t zeroAt, int64_t zeros, int64_t* count) {
    bool inputSplit = choice.outputSplit < 0;
    ones_.Clear();
    zeros_.Clear();
    if (!ones_.Reserve(ones) || !zeros_.Reserve(zeros)) return Outcome::Short();
    for (int64_t i = 0; i < ones; ++i) (void)ones_.Append(stack_.CubeAt(oneAt, i));
    for (int64_t j = 0; j < zeros; ++j) (void)zeros_.Append(stack_.CubeAt(zeroAt, j));
    Outcome outcome = MarkHeld(choice, ones_, zeros_, &oneHeld_);
    if (outcome.IsDone()) outcome = MarkHeld(choice, zeros_, ones_, &zeroHeld_);
    if (!outcome.IsDone()) return outcome;
    // The cubes whose intersections may be primes, and (on an input split)
    // the free primes that may hold them.
    freeOnes_.Clear();
    freeZeros_.Clear();
    others_.Clear();
    if (!freeOnes_.Reserve(ones) || !freeZeros_.Reserve(zeros) || !others_.Reserve(ones + zeros))
        return Outcome::Short();
    for (int64_t i = 0; i < ones; ++i) {
        if (!inputSplit || oneHeld_[i] == 0)
            (void)freeOnes_.Append(ones_[i]);
        else
            (void)others_.Append(ones_[i]);
    }
    for (int64_t j = 0; j < zeros; ++j) {
        if (!inputSplit || zeroHeld_[j] == 0)
            (void)freeZeros_.Append(zeros_[j]);
        else if (zeroHeld_[j] == 1)
            (void)others_.Append(zeros_[j]);
    }
    outcome = Intersections(freeOnes_, freeZeros_, others_);
    if (!outcome.IsDone()) return outcome;
    int64_t total = 0;
    for (int64_t i = 0; i < ones; ++i) total += inputSplit || oneHeld_[i] == 0;
    for (int64_t j = 0; j < zeros; ++j) total += inputSplit ? zeroHeld_[j] != 2 : zeroHeld_[j] == 0;
    for (int64_t m = 0; m < meets_.Count(); ++m) total += meetHeld_[m] == 0;
    if (total > maxPrimes_) return Outcome::PastLimit(Limit::kPrimes, maxPrimes_);
    int64_t outAt = 0;
    if (!stack_.PushCubes(total, &outAt)) return Outcome::Short();
    int64_t n = 0;
    for (int side = 1; side >= 0; --side) {
        int64_t at = side == 1 ? oneAt : zeroAt, sideCount = side == 1 ? ones : zeros;
        const GrowableArray<uint8_t>& held = side == 1 ? oneHeld_ : zeroHeld_;
        for (int64_t i = 0; i < sideCount; ++i) {
            // On an input split a held cube is a prime free of x (of two
            // equal ones, the one of side 1); on an output split it is not.
            bool kept = inputSplit ? !(side == 0 && held[i] == 2) : held[i] == 0;
            if (!kept) continue;
            uint64_t* c = stack_.CubeAt(outAt, n++);
            cube::Copy(s_, c, stack_.CubeAt(at, i));
            if (held[i] != 0) continue;  // free of the split
            if (inputSplit) {
                cube::SetInput(c, choice.input, side == 1 ? 2u : 1u);
            } else {
                for (int32_t w = 0; w < s_.outputWords; ++w)
                    c[s_.inputWords + w] &= side == 1 ? From(choice.outputSplit, w) : ~From(choice.outputSplit, w);
            }
        }
    }
    for (int64_t m = 0; m < meets_.Count(); ++m)
        if (meetHeld_[m] == 0) cube::Copy(s_, stack_.CubeAt(outAt, n++), meets_.Cover().Cube(m));
    std::memmove(stack_.At(level.at), stack_.At(outAt), sizeof(uint64_t) * static_cast<size_t>(n * s_.words));
    stack_.PopTo(level.at + n * s_.words);
    *count = n;
    return Outcome::Done();
}

Outcome PrimeRecursion::Split(const UnateLevel& level, const UnateChoice& choice, int64_t* count) {
    UnateLevel one, zero;
    int64_t ones = 0, zeros = 0;
    Outcome outcome = unate::PushSide(&stack_, level, choice, 1, &one);
    if (outcome.IsDone()) outcome = Level(one, &ones);
    if (outcome.IsDone()) {
        TakeIntoLevel(level, one, ones);
        outcome = unate::PushSide(&stack_, level, choice, 0, &zero);
    }
    if (outcome.IsDone()) outcome = Level(zero, &zeros);
    if (!outcome.IsDone()) return outcome;
    TakeIntoLevel(level, zero, zeros);
    return Merge(level, choice, one.at, ones, zero.at, zeros, count);
}

Outcome PrimeRecursion::AddSetAsidePrime(const UnateLevel& level, int64_t* count) {
    for (int64_t i = 0; i < *count; ++i)
        if (cube::InputsFree(s_, stack_.CubeAt(level.at, i))) return Outcome::Done();
    int64_t at = 0;
    if (!stack_.PushCubes(1, &at)) return Outcome::Short();
    uint64_t* c = stack_.At(at);
    cube::SetUniverse(s_, c);
    for (int32_t w = 0; w < s_.outputWords; ++w) c[s_.inputWords + w] = 0;
    ++*count;
    return Outcome::Done();
}

Outcome PrimeRecursion::Level(UnateLevel level, int64_t* count) {
    bool setAside = SetsAsideOutputs(level);
    *count = 0;
    if (!unate::Narrow(&stack_, &level)) {
        // Every active output holds every state: the one prime serves
        // them all (as set aside).
        stack_.PopTo(level.at);
        return AddSetAsidePrime(level, count);
    }
    Outcome outcome = Outcome::Done();
    UnateChoice choice = level.count > 1 ? unate::Choose(&stack_, level, false) : UnateChoice();
    int32_t unit = -1;
    int unitValue = 0;
    if (level.count == 0) {
        stack_.PopTo(level.at);
    } else if (level.count == 1 || (choice.input < 0 && ServeAlike(level))) {
        outcome = Close(level, count);
    } else if (unate::FindUnitCube(&stack_, level, &unit, &unitValue)) {
        outcome = UnitCube(level, unit, unitValue, count);
    } else {
        if (choice.input < 0) {
            // Outputs of different cubes with no binate input: the outputs
            // are split, at the active output with half of them below it.
            const uint64_t* active = stack_.At(level.activeAt);
            int32_t activeCount = 0;
            for (int32_t w = 0; w < s_.outputWords; ++w) activeCount += cube::CountBits(active[w]);
            int32_t seen = 0;
            for (int32_t w = 0; w < s_.outputWords && choice.outputSplit < 0; ++w) {
                int32_t here = cube::CountBits(active[w]);
                if (seen + here <= activeCount / 2) {
                    seen += here;
                    continue;
                }
                uint64_t bits = active[w];
                for (int32_t j = seen; j < activeCount / 2; ++j) bits &= bits - 1;
                choice.outputSplit = w * 64 + __builtin_ctzll(bits);
            }
        }
        outcome = Split(level, choice, count);
    }
    if (outcome.IsDone() && setAside) outcome = AddSetAsidePrime(level, count);
    if (outcome.IsDone() && *count > maxPrimes_) outcome = Outcome::PastLimit(Limit::kPrimes, maxPrimes_);
    return outcome;
}

}  // namespace

Outcome MakeCubePrimes(const CubeFunction& function, int64_t maxPrimes, CubeCover* primes) {
    const CubeShape& s = function.Shape();
    primes->Reset(s);
    if (s.inputs > kMaxRecursionInputs) return Outcome::PastLimit(Limit::kInputs, kMaxRecursionInputs);
    CubeStack stack(s);
    CoverPart parts[2] = {{&function.on, -1}, {&function.dc, -1}};
    UnateLevel level;
    Outcome outcome = stack.PrepareCounts() ? unate::PushFirstLevel(&stack, parts, 2, nullptr, &level)
                                            : Outcome::Short();
    int64_t count = 0;
    if (outcome.IsDone()) outcome = PrimeRecursion(&stack, maxPrimes).Level(level, &count);
    if (outcome.IsDone()) {
        // The outputs the first level set aside are served by every prime.
        const uint64_t* active = stack.At(level.activeAt);
        for (int64_t i = 0; i < count; ++i) {
            uint64_t* c = stack.CubeAt(level.at, i);
            for (int32_t w = 0; w < s.outputWords; ++w)
                c[s.inputWords + w] |= s.ValidBits(s.inputWords + w) & ~active[w];
        }
        if (!primes->Append(stack.At(level.at), count)) outcome = Outcome::Short();
    }
    if (!outcome.IsDone()) {
        primes->Reset(s);
        primes->Release();
    }
    return outcome;
}
