/*
 * Moves cubes from a cover to a list of essentials, either by testing each prime or by matching it
 * against primes already known. The test gathers the consensus cubes of a prime in h through
 * AddConsensus and asks whether they and the don't-cares hold all of it. Both ways flag the cubes
 * first, append the flagged ones next and shrink the cover last, so that a failure can be undone.
 */
#include "engine/cubes/essential_primes.h"

#include "containers/new_array.h"

using tarvolin::Outcome;

namespace {

// Appends to *h the consensus cubes of p with g that reach out of p.
bool AddConsensus(const CubeShape& s, const uint64_t* p, const uint64_t* g, uint64_t* scratch, CubeCover* h) {
    int32_t d = cube::Distance(s, g, p);
    if (d >= 2) return true;
    if (d == 1) {
        cube::Consensus(s, scratch, g, p);
        return h->Append(scratch);
    }
    // Meeting: for each variable in which g reaches out of p, the pairs
    // of p that g holds in the others.
    for (int32_t v = 0; v < s.inputs; ++v) {
        uint32_t gv = cube::Input(g, v), pv = cube::Input(p, v);
        // A g that stays within p in this variable gives no cube for it; one wholly inside p
        // therefore adds nothing at all.
        if ((gv & ~pv) == 0) continue;
        cube::Intersect(s, scratch, g, p);
        cube::SetInput(scratch, v, pv);
        if (!h->Append(scratch)) return false;
    }
    uint64_t outside = 0;
    // The outputs count as one variable, so all their words are gathered before the test and give
    // at most one cube. For outputs 101 in p and 011 in g, outside is 010 and the cube takes all
    // of 101, not the shared 001.
    for (int32_t w = s.inputWords; w < s.words; ++w) outside |= g[w] & ~p[w];
    if (outside != 0) {
        cube::Intersect(s, scratch, g, p);
        for (int32_t w = s.inputWords; w < s.words; ++w) scratch[w] = p[w];
        if (!h->Append(scratch)) return false;
    }
    return true;
}

}  // namespace

Outcome SetAsideEssentials(const HeuristicContext& context, CubeCover* f, CubeCover* essentials) {
    const CubeShape& s = f->Shape();
    int64_t n = f->Count();
    std::unique_ptr<uint8_t[]> essential = NewArray<uint8_t>(n);
    std::unique_ptr<uint64_t[]> scratch = NewArray<uint64_t>(s.words);
    if (!essential || !scratch) return Outcome::Short();
    CubeCover h;
    h.Reset(s);
    Outcome outcome = Outcome::Done();
    for (int64_t i = 0; i < n && outcome.IsDone(); ++i) {
        const uint64_t* p = f->Cube(i);
        h.Reset(s);
        bool ok = true;
        for (int64_t j = 0; j < n && ok; ++j)
            if (j != i) ok = AddConsensus(s, p, f->Cube(j), scratch.get(), &h);
        for (const CubeCover* other : {context.dc, context.essentials})
            for (int64_t j = 0; j < other->Count() && ok; ++j) ok = AddConsensus(s, p, other->Cube(j), scratch.get(), &h);
        if (!ok) {
            outcome = Outcome::Short();
            break;
        }
        // The don't-cares are a part of their own as well, since those lying inside p left no cube
        // in h.
        CoverPart parts[2] = {{&h, -1}, {context.dc, -1}};
        bool held = false;
        outcome = CoversCube(parts, 2, p, context.stack, &held);
        essential[i] = held ? 0 : 1;
    }
    if (!outcome.IsDone()) return outcome;
    // Every test is over by now, so each saw the whole of f. A failed Append cuts essentials back
    // to this count while f is still untouched.
    int64_t before = essentials->Count();
    for (int64_t i = 0; i < n; ++i) {
        if (essential[i] != 0 && !essentials->Append(f->Cube(i))) {
            essentials->Truncate(before);
            return Outcome::Short();
        }
    }
    f->KeepIf([&essential](int64_t i) { return essential[i] == 0; });
    return Outcome::Done();
}

bool SetAsideKnownEssentials(const CubeCover& known, CubeCover* f, CubeCover* essentials) {
    const CubeShape& s = f->Shape();
    int64_t n = f->Count();
    std::unique_ptr<uint8_t[]> essential = NewArray<uint8_t>(n);
    if (!essential) return false;
    int64_t before = essentials->Count();
    for (int64_t i = 0; i < n; ++i) {
        // Stops at the first match, so a cube is appended once however often known repeats it.
        for (int64_t j = 0; j < known.Count() && essential[i] == 0; ++j)
            essential[i] = cube::Equal(s, f->Cube(i), known.Cube(j)) ? 1 : 0;
        if (essential[i] != 0 && !essentials->Append(f->Cube(i))) {
            essentials->Truncate(before);
            return false;
        }
    }
    f->KeepIf([&essential](int64_t i) { return essential[i] == 0; });
    return true;
}
