// The covering problem without minterms (prime_cover_problem.h), in these
// steps:
//   MeetingLists  for every ON cube, the primes and the don't-cares that
//                 meet it (a join, not every pair);
//   Split         each ON cube, output by output, split against the primes
//                 (as the header says), the primes that hold the part being
//                 marked as the recursion goes down and unmarked as it comes
//                 back; a signature found is kept with a count of its primes
//                 marked, so that a part whose marked primes include every
//                 prime of a signature is seen at once (its count full);
//   KeepLeast     the signatures by rising size, each dropped where it holds
//                 one kept before it (equal ones included);
//   Fill          the rows: for every prime, the kept signatures it is in.

#include "engine/cubes/prime_cover_problem.h"

#include <algorithm>
#include <cstring>

#include "engine/cubes/cube_pair_join.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Limit;
using tarvolin::Outcome;

namespace {

// Room for n values in all, the room doubling where it grows: the lists
// below grow a little at a time, and an exact Reserve each time would
// copy them again and again.
template <typename T>
bool MakeRoom(GrowableArray<T>* array, int64_t n) {
    if (n <= array->Capacity()) return true;
    return array->Reserve(n > 2 * array->Capacity() ? n : 2 * array->Capacity());
}

// For every cube of one cover, the cubes of another that meet it: lists
// by the first cover's places, ascending within each.
struct MeetingLists {
    GrowableArray<int64_t> start;  // a start per cube of the first cover, and one past the last
    GrowableArray<int32_t> items;  // places in the second cover

    Outcome Build(const CubeCover& of, const CubeCover& with, CubePairJoin* join, int64_t maxItems);
};

Outcome MeetingLists::Build(const CubeCover& of, const CubeCover& with, CubePairJoin* join, int64_t maxItems) {
    const CubeShape& s = of.Shape();
    GrowableArray<const uint64_t*> a, b;
    if (!a.Reserve(of.Count()) || !b.Reserve(with.Count())) return Outcome::Short();
    for (int64_t i = 0; i < of.Count(); ++i)
        if (!cube::IsEmpty(s, of.Cube(i))) (void)a.Append(of.Cube(i));
    for (int64_t j = 0; j < with.Count(); ++j)
        if (!cube::IsEmpty(s, with.Cube(j))) (void)b.Append(with.Cube(j));
    // The pairs as (place in of, place in with) in one number, sorted.
    GrowableArray<uint64_t> pairs;
    bool shortOfRoom = false, past = false;
    const uint64_t* ofBase = of.Data();
    const uint64_t* withBase = with.Data();
    Outcome outcome = join->Run(s, CubeRelation::kMeets, a.Data(), a.Size(), b.Data(), b.Size(),
                                [&](const uint64_t* x, const uint64_t* y) {
                                    if (pairs.Size() >= maxItems) {
                                        past = true;
                                        return JoinStep::kStop;
                                    }
                                    uint64_t i = static_cast<uint64_t>((x - ofBase) / s.words);
                                    uint64_t j = static_cast<uint64_t>((y - withBase) / s.words);
                                    if (!pairs.Append(i << 32 | j)) {
                                        shortOfRoom = true;
                                        return JoinStep::kStop;
                                    }
                                    return JoinStep::kGoOn;
                                });
    if (outcome.IsDone() && shortOfRoom) outcome = Outcome::Short();
    if (outcome.IsDone() && past) outcome = Outcome::PastLimit(Limit::kCoverEntries, maxItems);
    if (!outcome.IsDone()) return outcome;
    std::sort(pairs.begin(), pairs.end());
    if (!start.Resize(0) || !start.Resize(of.Count() + 1) || !items.Resize(pairs.Size())) return Outcome::Short();
    for (int64_t p = 0; p < pairs.Size(); ++p) {
        ++start[static_cast<int64_t>(pairs[p] >> 32) + 1];
        items[p] = static_cast<int32_t>(pairs[p] & 0xffffffffu);
    }
    for (int64_t i = 0; i < of.Count(); ++i) start[i + 1] += start[i];
    return Outcome::Done();
}

class SignatureSplit {
public:
    SignatureSplit(const CubeFunction& function, const CubeCover& primes)
        : function_(function), primes_(primes), s_(function.Shape()), stack_(s_) {
        others_.Reset(s_);
        near_.Reset(s_);
        held_.Reset(s_);
        found_.Reset(s_);
    }

    Outcome Run(CoverProblem* problem, int64_t* parts);

private:
    // The signatures of the part at regionAt, its primes (the lCount at
    // lAt of lists_) and don't-cares (dCount at dAt) those that meet it.
    Outcome Split(int64_t regionAt, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount);
    // Split: the part's two halves on the input ChooseInput gives, the one
    // with fewer primes first, the second only while no signature found
    // lies among the primes that hold the part.
    Outcome SplitOnInput(int64_t regionAt, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount);
    // Whether a signature found lies among the marked primes of the list
    // (every prime that holds the part is marked and in the list).
    bool HoldsSignature(int64_t lAt, int64_t lCount) const;
    // Whether the part (of one output) holds a pair that none of the
    // don't-cares listed holds and none of the primes listed that are not
    // marked (those that meet the part without holding it).
    Outcome Missed(const uint64_t* region, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount, bool* missed);
    // Whether every pair of the part is a don't-care listed or lies in the
    // primes of a signature found (whose pairs all have signatures that
    // hold it).
    Outcome Dominated(const uint64_t* region, int64_t dAt, int64_t dCount, bool* dominated);
    // The input to split the part on: where it is free and most of the
    // primes that do not hold it have a literal.
    int32_t ChooseInput(const uint64_t* region, int64_t lAt, int64_t lCount);
    // Lays the list of the items at at (count) that meet the part's half
    // with input v at value; false when storage is short.
    bool PushHalf(const CubeCover& cubes, int64_t at, int64_t count, int32_t v, int value, int64_t* halfAt,
                  int64_t* halfCount);
    // Adds the signature of the marked primes of the list, found for the
    // part at regionAt.
    Outcome AddSignature(int64_t regionAt, int64_t lAt, int64_t lCount);
    Outcome KeepLeast(GrowableArray<int32_t>* kept);
    Outcome Fill(const GrowableArray<int32_t>& kept, CoverProblem* problem);

    int64_t Size(int32_t sig) const { return sigStart_[sig + 1] - sigStart_[sig]; }

    const CubeFunction& function_;
    const CubeCover& primes_;
    CubeShape s_;
    CubeStack stack_;  // Missed, Dominated: the containment tests
    CubePairJoin join_;
    MeetingLists onPrimes_, onDcs_;
    CubeCover others_;  // Missed, Dominated: the cubes that may hold the part's pairs
    CubeCover near_;    // Dominated: the cubes of held_ that meet the part

    // Split's state: the parts on the path (s_.words each), the lists of
    // each, the primes marked by each, and the counts per input.
    GrowableArray<uint64_t> regions_;
    GrowableArray<int32_t> lists_;
    GrowableArray<int32_t> added_;
    GrowableArray<int32_t> inputCounts_;
    GrowableArray<uint8_t> marked_;  // per prime: it holds the part (and every part on its path)

    // The signatures found: signature i is the primes sigPrimes_[sigStart_[i]
    // .. sigStart_[i + 1] - 1], ascending, and held_'s cube i the pairs of
    // them all (their intersection). Each is listed under its first prime:
    // keyHead_[prime] the first such signature, keyNext_ the next (-1
    // ends), so that a set of primes holds a signature only if one is
    // listed under one of its primes.
    GrowableArray<int64_t> sigStart_;
    GrowableArray<int32_t> sigPrimes_;
    GrowableArray<int32_t> keyHead_, keyNext_;
    CubeCover held_;
    CubeCover found_;  // the part each signature was found for
};

bool SignatureSplit::HoldsSignature(int64_t lAt, int64_t lCount) const {
    for (int64_t i = 0; i < lCount; ++i) {
        int32_t prime = lists_[lAt + i];
        if (marked_[prime] == 0) continue;
        for (int32_t sig = keyHead_[prime]; sig >= 0; sig = keyNext_[sig]) {
            bool all = true;
            for (int64_t e = sigStart_[sig] + 1; e < sigStart_[sig + 1] && all; ++e) all = marked_[sigPrimes_[e]] != 0;
            if (all) return true;
        }
    }
    return false;
}

Outcome SignatureSplit::AddSignature(int64_t regionAt, int64_t lAt, int64_t lCount) {
    int64_t size = 0;
    for (int64_t i = 0; i < lCount; ++i) size += marked_[lists_[lAt + i]];
    int64_t sigs = sigStart_.Size() - 1;
    if (sigPrimes_.Size() + size > PrimeCoverProblem::kMaxEntries || sigs >= INT32_MAX - 1)
        return Outcome::PastLimit(Limit::kCoverEntries, PrimeCoverProblem::kMaxEntries);
    if (!found_.Append(regions_.Data() + regionAt)) return Outcome::Short();
    uint64_t* pairs = held_.AppendZero();
    if (pairs == nullptr || !MakeRoom(&sigPrimes_, sigPrimes_.Size() + size) || !MakeRoom(&keyNext_, sigs + 1) ||
        !MakeRoom(&sigStart_, sigs + 2)) {
        held_.Truncate(sigs);
        found_.Truncate(sigs);
        return Outcome::Short();
    }
    cube::SetUniverse(s_, pairs);
    int32_t first = -1;
    for (int64_t i = 0; i < lCount; ++i) {
        int32_t prime = lists_[lAt + i];
        if (marked_[prime] == 0) continue;
        cube::Intersect(s_, pairs, pairs, primes_.Cube(prime));
        (void)sigPrimes_.Append(prime);
        if (first < 0) first = prime;
    }
    (void)sigStart_.Append(sigPrimes_.Size());
    // A part no prime holds, which primes of the function cannot leave,
    // gives an empty column listed under none.
    (void)keyNext_.Append(first >= 0 ? keyHead_[first] : -1);
    if (first >= 0) keyHead_[first] = static_cast<int32_t>(sigs);
    return Outcome::Done();
}

Outcome SignatureSplit::Missed(const uint64_t* region, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount,
                               bool* missed) {
    others_.Reset(s_);
    for (int64_t i = 0; i < lCount; ++i) {
        int32_t prime = lists_[lAt + i];
        if (marked_[prime] == 0 && !others_.Append(primes_.Cube(prime))) return Outcome::Short();
    }
    for (int64_t i = 0; i < dCount; ++i)
        if (!others_.Append(function_.dc.Cube(lists_[dAt + i]))) return Outcome::Short();
    *missed = true;
    if (others_.Empty()) return Outcome::Done();
    CoverPart part{&others_, -1};
    bool held = false;
    Outcome outcome = CoversCube(&part, 1, region, &stack_, &held);
    *missed = !held;
    return outcome;
}

Outcome SignatureSplit::Dominated(const uint64_t* region, int64_t dAt, int64_t dCount, bool* dominated) {
    *dominated = false;
    near_.Reset(s_);
    for (int64_t i = 0; i < held_.Count(); ++i)
        if (cube::Meets(s_, held_.Cube(i), region) && !near_.Append(held_.Cube(i))) return Outcome::Short();
    if (near_.Empty()) return Outcome::Done();
    others_.Reset(s_);
    for (int64_t i = 0; i < dCount; ++i)
        if (!others_.Append(function_.dc.Cube(lists_[dAt + i]))) return Outcome::Short();
    CoverPart parts[2] = {{&near_, -1}, {&others_, -1}};
    return CoversCube(parts, 2, region, &stack_, dominated);
}

int32_t SignatureSplit::ChooseInput(const uint64_t* region, int64_t lAt, int64_t lCount) {
    int32_t* counts = inputCounts_.Data();
    std::memset(counts, 0, sizeof(int32_t) * static_cast<size_t>(s_.inputs));
    for (int64_t i = 0; i < lCount; ++i) {
        int32_t prime = lists_[lAt + i];
        if (marked_[prime] != 0) continue;
        const uint64_t* p = primes_.Cube(prime);
        for (int32_t w = 0; w < s_.inputWords; ++w) {
            // Inputs where the part is free and the prime has a literal.
            uint64_t here = cube::FullPairs(region[w]) & ~cube::FullPairs(p[w]) & (s_.ValidBits(w) & cube::kLowBits);
            for (; here != 0; here &= here - 1) ++counts[w * 32 + __builtin_ctzll(here) / 2];
        }
    }
    int32_t best = -1;
    for (int32_t v = 0; v < s_.inputs; ++v)
        if (counts[v] > 0 && (best < 0 || counts[v] > counts[best])) best = v;
    return best;
}

bool SignatureSplit::PushHalf(const CubeCover& cubes, int64_t at, int64_t count, int32_t v, int value,
                              int64_t* halfAt, int64_t* halfCount) {
    *halfAt = lists_.Size();
    if (!MakeRoom(&lists_, lists_.Size() + count)) return false;
    uint32_t want = value == 0 ? 1u : 2u;
    for (int64_t i = 0; i < count; ++i) {
        int32_t item = lists_[at + i];
        if ((cube::Input(cubes.Cube(item), v) & want) != 0) (void)lists_.Append(item);
    }
    *halfCount = lists_.Size() - *halfAt;
    return true;
}

Outcome SignatureSplit::SplitOnInput(int64_t regionAt, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount) {
    int32_t v = ChooseInput(regions_.Data() + regionAt, lAt, lCount);
    int64_t listsTop = lists_.Size(), regionsTop = regions_.Size();
    int64_t halfL[2], halfLCount[2], halfD[2], halfDCount[2];
    Outcome outcome = Outcome::Done();
    for (int value = 0; value < 2 && outcome.IsDone(); ++value)
        if (!PushHalf(primes_, lAt, lCount, v, value, &halfL[value], &halfLCount[value]) ||
            !PushHalf(function_.dc, dAt, dCount, v, value, &halfD[value], &halfDCount[value]))
            outcome = Outcome::Short();
    if (outcome.IsDone() && !regions_.Resize(regionsTop + 2 * s_.words)) outcome = Outcome::Short();
    if (outcome.IsDone()) {
        for (int value = 0; value < 2; ++value) {
            uint64_t* half = regions_.Data() + regionsTop + value * s_.words;
            cube::Copy(s_, half, regions_.Data() + regionAt);
            cube::SetInput(half, v, value == 0 ? 1u : 2u);
        }
        int first = halfLCount[0] <= halfLCount[1] ? 0 : 1;
        int64_t sigs = sigStart_.Size();
        for (int k = 0; k < 2 && outcome.IsDone(); ++k) {
            // A signature found by the first half that lies among the
            // primes holding this part settles the second.
            if (k == 1 && sigStart_.Size() != sigs && HoldsSignature(lAt, lCount)) break;
            int value = k == 0 ? first : 1 - first;
            outcome = Split(regionsTop + value * s_.words, halfL[value], halfLCount[value], halfD[value],
                            halfDCount[value]);
        }
    }
    (void)lists_.Resize(listsTop);
    (void)regions_.Resize(regionsTop);
    return outcome;
}

Outcome SignatureSplit::Split(int64_t regionAt, int64_t lAt, int64_t lCount, int64_t dAt, int64_t dCount) {
    {
        const uint64_t* region = regions_.Data() + regionAt;
        for (int64_t i = 0; i < dCount; ++i)
            if (cube::Contains(s_, function_.dc.Cube(lists_[dAt + i]), region)) return Outcome::Done();
    }
    int64_t addedTop = added_.Size();
    if (!MakeRoom(&added_, addedTop + lCount)) return Outcome::Short();
    bool all = true;
    for (int64_t i = 0; i < lCount; ++i) {
        int32_t prime = lists_[lAt + i];
        if (marked_[prime] != 0) continue;
        if (!cube::Contains(s_, primes_.Cube(prime), regions_.Data() + regionAt)) {
            all = false;
            continue;
        }
        marked_[prime] = 1;
        (void)added_.Append(prime);
    }
    Outcome outcome = Outcome::Done();
    bool missed = false;
    if (HoldsSignature(lAt, lCount)) {
        // A signature found lies among the primes that hold the part:
        // every pair here has one that holds it.
    } else {
        outcome = Missed(regions_.Data() + regionAt, lAt, lCount, dAt, dCount, &missed);
        if (outcome.IsDone() && missed) {
            // A cared pair here lies in the primes that hold the part
            // alone: the least signature of the part, which every other
            // holds.
            outcome = AddSignature(regionAt, lAt, lCount);
        } else if (outcome.IsDone() && !all) {
            bool dominated = false;
            outcome = Dominated(regions_.Data() + regionAt, dAt, dCount, &dominated);
            if (outcome.IsDone() && !dominated) outcome = SplitOnInput(regionAt, lAt, lCount, dAt, dCount);
        }
    }
    for (int64_t i = addedTop; i < added_.Size(); ++i) marked_[added_[i]] = 0;
    (void)added_.Resize(addedTop);
    return outcome;
}

Outcome SignatureSplit::KeepLeast(GrowableArray<int32_t>* kept) {
    // The signatures by rising size, of one size in the order found; each
    // against those kept before it (listed under their first prime, as in
    // the split), its primes flagged in marked_.
    int64_t n = sigStart_.Size() - 1;
    GrowableArray<int32_t> order, keptHead, keptNext;
    if (!order.Resize(n) || !keptHead.Resize(primes_.Count()) || !keptNext.Resize(n) || !kept->Resize(0))
        return Outcome::Short();
    for (int64_t i = 0; i < primes_.Count(); ++i) keptHead[i] = -1;
    for (int64_t i = 0; i < n; ++i) order[i] = static_cast<int32_t>(i);
    std::sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        return Size(a) != Size(b) ? Size(a) < Size(b) : a < b;
    });
    for (int64_t o = 0; o < n; ++o) {
        int32_t sig = order[o];
        for (int64_t e = sigStart_[sig]; e < sigStart_[sig + 1]; ++e) marked_[sigPrimes_[e]] = 1;
        bool holdsOne = false;
        for (int64_t e = sigStart_[sig]; e < sigStart_[sig + 1] && !holdsOne; ++e) {
            for (int32_t other = keptHead[sigPrimes_[e]]; other >= 0 && !holdsOne; other = keptNext[other]) {
                bool all = true;
                for (int64_t f = sigStart_[other] + 1; f < sigStart_[other + 1] && all; ++f)
                    all = marked_[sigPrimes_[f]] != 0;
                holdsOne = all;
            }
        }
        for (int64_t e = sigStart_[sig]; e < sigStart_[sig + 1]; ++e) marked_[sigPrimes_[e]] = 0;
        if (holdsOne || Size(sig) == 0) {
            if (Size(sig) == 0 && !kept->Append(sig)) return Outcome::Short();
            continue;
        }
        if (!kept->Append(sig)) return Outcome::Short();
        int32_t first = sigPrimes_[sigStart_[sig]];
        keptNext[sig] = keptHead[first];
        keptHead[first] = sig;
    }
    // The columns by the first pair of the part each was found for (its
    // lowest state, then its output), as the pairs of a truth table come:
    // the search takes columns in their order on ties, and so follows the
    // pair problem's course.
    std::sort(kept->begin(), kept->end(), [this](int32_t a, int32_t b) {
        const uint64_t* x = found_.Cube(a);
        const uint64_t* y = found_.Cube(b);
        for (int32_t w = s_.inputWords - 1; w >= 0; --w) {
            // The lowest state's bits of the word: 1 where the input is
            // the literal v (pair 10).
            uint64_t xv = x[w] & ~(x[w] << 1) & (cube::kLowBits << 1), yv = y[w] & ~(y[w] << 1) & (cube::kLowBits << 1);
            if (xv != yv) return xv < yv;
        }
        // Each part is of one output.
        for (int32_t w = s_.inputWords; w < s_.words; ++w)
            if (x[w] != y[w]) return y[w] == 0 || (x[w] != 0 && (x[w] & (0 - x[w])) < (y[w] & (0 - y[w])));
        return a < b;
    });
    return Outcome::Done();
}

Outcome SignatureSplit::Fill(const GrowableArray<int32_t>& kept, CoverProblem* problem) {
    int64_t rows = primes_.Count();
    int64_t entries = 0;
    for (int32_t sig : kept) entries += Size(sig);
    if (!problem->Allocate(static_cast<int32_t>(rows), static_cast<int32_t>(kept.Size()), entries))
        return Outcome::Short();
    for (int32_t sig : kept)
        for (int64_t e = sigStart_[sig]; e < sigStart_[sig + 1]; ++e) ++problem->rowStart[sigPrimes_[e] + 1];
    for (int64_t r = 0; r < rows; ++r) problem->rowStart[r + 1] += problem->rowStart[r];
    GrowableArray<int32_t> next;
    if (!next.Append(problem->rowStart.get(), rows)) return Outcome::Short();
    for (int64_t c = 0; c < kept.Size(); ++c) {
        int32_t sig = kept[c];
        for (int64_t e = sigStart_[sig]; e < sigStart_[sig + 1]; ++e)
            problem->rowColumns[next[sigPrimes_[e]]++] = static_cast<int32_t>(c);
    }
    return Outcome::Done();
}

Outcome SignatureSplit::Run(CoverProblem* problem, int64_t* parts) {
    const CubeCover& on = function_.on;
    int64_t primeCount = primes_.Count();
    if (primeCount >= INT32_MAX) return Outcome::PastLimit(Limit::kCoverEntries, PrimeCoverProblem::kMaxEntries);
    Outcome outcome = onPrimes_.Build(on, primes_, &join_, PrimeCoverProblem::kMaxEntries);
    if (outcome.IsDone()) outcome = onDcs_.Build(on, function_.dc, &join_, PrimeCoverProblem::kMaxEntries);
    if (!outcome.IsDone()) return outcome;
    if (!marked_.Resize(primeCount) || !keyHead_.Resize(primeCount) || !inputCounts_.Resize(s_.inputs) ||
        !sigStart_.Append(0) || !stack_.PrepareCounts())
        return Outcome::Short();
    for (int64_t i = 0; i < primeCount; ++i) keyHead_[i] = -1;
    for (int64_t a = 0; a < on.Count() && outcome.IsDone(); ++a) {
        const uint64_t* c = on.Cube(a);
        if (cube::IsEmpty(s_, c)) continue;
        for (int32_t k = 0; k < s_.outputs && outcome.IsDone(); ++k) {
            if (!cube::Serves(s_, c, k)) continue;
            // The part: the cube's states with output k alone, and its
            // primes and don't-cares, those serving k.
            regions_.Clear();
            lists_.Clear();
            if (!regions_.Append(c, s_.words)) return Outcome::Short();
            uint64_t* region = regions_.Data();
            for (int32_t w = s_.inputWords; w < s_.words; ++w) region[w] = 0;
            cube::SetOutput(s_, region, k);
            for (int64_t i = onPrimes_.start[a]; i < onPrimes_.start[a + 1]; ++i)
                if (cube::Serves(s_, primes_.Cube(onPrimes_.items[i]), k) && !lists_.Append(onPrimes_.items[i]))
                    return Outcome::Short();
            int64_t lCount = lists_.Size();
            for (int64_t i = onDcs_.start[a]; i < onDcs_.start[a + 1]; ++i)
                if (cube::Serves(s_, function_.dc.Cube(onDcs_.items[i]), k) && !lists_.Append(onDcs_.items[i]))
                    return Outcome::Short();
            outcome = Split(0, 0, lCount, lCount, lists_.Size() - lCount);
        }
    }
    if (!outcome.IsDone()) return outcome;
    *parts = sigStart_.Size() - 1;
    GrowableArray<int32_t> kept;
    outcome = KeepLeast(&kept);
    if (outcome.IsDone()) outcome = Fill(kept, problem);
    return outcome;
}

}  // namespace

Outcome PrimeCoverProblem::Build(const CubeFunction& function, const CubeCover& primes) {
    problem = CoverProblem();
    parts_ = 0;
    Outcome outcome = SignatureSplit(function, primes).Run(&problem, &parts_);
    if (!outcome.IsDone()) {
        problem = CoverProblem();
        parts_ = 0;
    }
    return outcome;
}
