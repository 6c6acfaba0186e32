#include "engine/whole_file/pla_function.h"

#include <cstring>
#include <memory>

#include "containers/new_array.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"

using tarvolin::Outcome;

bool ReadPlaType(const char* word, PlaType* type) {
    struct Named {
        const char* word;
        PlaType type;
    };
    static const Named kTypes[] = {
        {"f", {true, false, false}},  {"fd", {true, true, false}}, {"fr", {true, false, true}},
        {"fdr", {true, true, true}},  {"r", {false, false, true}}, {"dr", {false, true, true}},
    };
    for (const Named& named : kTypes) {
        if (std::strcmp(word, named.word) != 0) continue;
        *type = named.type;
        return true;
    }
    return false;
}

PlaRole RoleOf(const PlaType& type, char value) {
    if ((value == '1' || value == '4') && type.listsOn) return PlaRole::kOn;
    if ((value == '0' || value == '3') && type.listsOff) return PlaRole::kOff;
    if ((value == '-' || value == '2') && type.listsDc) return PlaRole::kDc;
    return PlaRole::kNone;  // '~', or a set the type does not give
}

PlaRole RestOf(const PlaType& type) {
    if (type.listsOn && type.listsOff && !type.listsDc) return PlaRole::kDc;
    return type.listsOn ? PlaRole::kOff : PlaRole::kOn;
}

namespace {

// *into = the complement of a and b together.
Outcome ComplementOf(const CubeCover& a, const CubeCover& b, int64_t maxCubes, CubeStack* stack, CubeCover* into) {
    CoverPart parts[2] = {{&a, -1}, {&b, -1}};
    return Complement(parts, 2, maxCubes, stack, into);
}

// The pairs listed both ON and OFF that no listed don't-care holds,
// appended to *found as the common cubes of an ON and an OFF cube (their
// parts that the don't-cares hold too, where a don't-care holds all of
// one, left out).
Outcome FindOnAndOff(const PlaListedSets& listed, CubeStack* stack, CubeCover* found) {
    const CubeShape& s = listed.on.Shape();
    std::unique_ptr<uint64_t[]> both = NewArray<uint64_t>(s.words);
    if (!both) return Outcome::Short();
    CoverPart dc{&listed.dc, -1};
    for (int64_t i = 0; i < listed.on.Count(); ++i) {
        for (int64_t j = 0; j < listed.off.Count(); ++j) {
            if (!cube::Meets(s, listed.on.Cube(i), listed.off.Cube(j))) continue;
            cube::Intersect(s, both.get(), listed.on.Cube(i), listed.off.Cube(j));
            bool held = false;
            Outcome outcome = CoversCube(&dc, 1, both.get(), stack, &held);
            if (!outcome.IsDone()) return outcome;
            if (!held && !found->Append(both.get())) return Outcome::Short();
        }
    }
    return Outcome::Done();
}

// The function of the sets with the rest in the type's set, not yet
// complemented.
Outcome SettleRest(PlaListedSets* listed, const PlaType& type, int64_t maxCubes, CubeStack* stack, CubeFunction* f) {
    const CubeShape& s = listed->on.Shape();
    Outcome outcome = Outcome::Done();
    switch (RestOf(type)) {
    case PlaRole::kOff:
        // f, fd, fdr: the rest is OFF, the complement of ON and DC.
        f->on.Swap(listed->on);
        f->dc.Swap(listed->dc);
        break;
    case PlaRole::kDc:
        // fr: the rest is don't-care; ON and OFF as listed. Listed pairs
        // made don't-cares (both ON and OFF) are in the DC set already, and
        // the listed OFF cubes then hold more than the OFF pairs.
        outcome = ComplementOf(listed->on, listed->off, maxCubes, stack, &f->dc);
        f->offKnown = listed->dc.Empty();
        if (outcome.IsDone() && !f->dc.Append(listed->dc.Data(), listed->dc.Count())) outcome = Outcome::Short();
        f->on.Swap(listed->on);
        f->off.Swap(listed->off);
        if (!f->offKnown) f->off.Reset(s);
        break;
    default:
        // r, dr: the rest is ON; the OFF cubes are exactly the OFF-set
        // where no don't-care outweighs them.
        outcome = ComplementOf(listed->off, listed->dc, maxCubes, stack, &f->on);
        f->offKnown = listed->dc.Empty();
        f->dc.Swap(listed->dc);
        f->off.Swap(listed->off);
        if (!f->offKnown) f->off.Reset(s);
        break;
    }
    return outcome;
}

Outcome MakeFunction(PlaListedSets* listed, const PlaType& type, const PlaFunctionOptions& options, CubeFunction* f) {
    const CubeShape& s = listed->on.Shape();
    f->Reset(s);
    CubeStack stack(s);
    if (options.onAndOffAreDontCares && type.listsOn && type.listsOff) {
        CubeCover both;
        both.Reset(s);
        Outcome outcome = FindOnAndOff(*listed, &stack, &both);
        if (outcome.IsDone() && !listed->dc.Append(both.Data(), both.Count())) outcome = Outcome::Short();
        if (!outcome.IsDone()) return outcome;
    }
    Outcome outcome = SettleRest(listed, type, options.maxComplementCubes, &stack, f);
    if (!outcome.IsDone() || !options.complement) return outcome;
    // ON and OFF change places: the OFF-set as a cover, made when it is
    // not listed exactly.
    CubeCover off;
    if (f->offKnown)
        off.Swap(f->off);
    else
        outcome = ComplementOf(f->on, f->dc, options.maxComplementCubes, &stack, &off);
    if (!outcome.IsDone()) return outcome;
    f->off.Swap(f->on);
    f->on.Swap(off);
    // The old ON cubes are the new OFF-set exactly unless a don't-care
    // outweighs some of them.
    f->offKnown = f->dc.Empty();
    if (!f->offKnown) f->off.Reset(s);
    return Outcome::Done();
}

}  // namespace

Outcome MakePlaFunction(PlaListedSets* listed, const PlaType& type, const PlaFunctionOptions& options,
                        CubeFunction* f) {
    Outcome outcome = MakeFunction(listed, type, options, f);
    if (!outcome.IsDone()) {
        f->Reset(listed->on.Shape());
        f->on.Release();
        f->dc.Release();
        f->off.Release();
    }
    return outcome;
}
