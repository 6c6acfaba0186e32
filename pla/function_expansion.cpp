#include "pla/function_expansion.h"

#include "engine/terms/cube_states.h"
#include "pla/cube_function.h"
#include "pla/storage_shortage.h"
#include "pla/whole_number.h"

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

using Role = PlaRole;
constexpr Role kNone = PlaRole::kNone, kOn = PlaRole::kOn, kDc = PlaRole::kDc, kOff = PlaRole::kOff;

// The line of the cube that made state s of output k both ON and OFF: the
// first that covers it after one of the other set did.
int ConflictLine(const PlaFile& pla, int32_t k, int32_t s) {
    bool seenOn = false, seenOff = false;
    for (int32_t i = 0; i < pla.cubes.Count(); ++i) {
        const PlaCube& cube = pla.cubes.Cube(i);
        Role role = RoleOf(pla.sets, pla.cubes.Outputs(i)[k]);
        if (role != kOn && role != kOff) continue;
        if (cube.empty || (static_cast<uint32_t>(s) & ~cube.dashes) != cube.ones) continue;
        (role == kOn ? seenOn : seenOff) = true;
        if (seenOn && seenOff) return cube.line;
    }
    return 0;
}

// The message when the sets of the file's states cannot be had.
std::string ShortOfStates(const std::string& name, const PlaFile& pla) {
    return name + ": not enough memory for " + std::to_string(PowerOfTwo(pla.inputs)) + " states";
}

// Makes array hold n bits, keeping its storage when it already does.
bool Fit(BitArray& array, int32_t n) { return array.bitCount == n || array.Create(n); }

// The states the cubes give output k, by the set they go to.
void GatherStates(const PlaFile& pla, int32_t k, ExpansionScratch& sets) {
    sets.on.Fill(0);
    sets.dc.Fill(0);
    sets.off.Fill(0);
    for (int32_t i = 0; i < pla.cubes.Count(); ++i) {
        Role role = RoleOf(pla.sets, pla.cubes.Outputs(i)[k]);
        if (role == kNone) continue;
        BitArray& set = role == kOn ? sets.on : role == kDc ? sets.dc : sets.off;
        const PlaCube& cube = pla.cubes.Cube(i);
        if (cube.empty) continue;
        ForEachStateOf(cube.ones, ~cube.dashes, pla.inputs, [&set](uint32_t s) { set.Set(static_cast<int32_t>(s)); });
    }
}

// The first state that the cubes gathered in sets make both ON and OFF, or
// -1. A DC cube outweighs the others; an unlisted state goes to one set
// alone, so only the listed ones can conflict.
int32_t FirstStateOnAndOff(const ExpansionScratch& sets) {
    for (int32_t w = 0; w < sets.on.wordCount; ++w) {
        uint32_t both = sets.on.ValidWord(w) & sets.off.words[w] & ~sets.dc.words[w];
        if (both != 0) return w * 32 + __builtin_ctz(both);
    }
    return -1;
}

// The message on state s of output k, made both ON and OFF.
PlaError OnAndOff(const std::string& name, const PlaFile& pla, int32_t k, int32_t s) {
    return Where(name, ConflictLine(pla, k, s)) + "state " + std::to_string(s) + " of output " + std::to_string(k) +
           " is both ON and OFF";
}

// Whether the type lists both ON and OFF cubes, the one way a state can be
// both.
bool ListsOnAndOff(const PlaType& type) { return type.listsOn && type.listsOff; }

// Puts every state of f in one set, 32 states at a time: an unlisted state
// in the type's set for the rest (RestOf); a DC cube outweighs the others.
// With complement, ON and OFF change places.
void SettleStates(const PlaType& type, bool complement, const ExpansionScratch& sets, BoolFunction* f) {
    PlaRole rest = RestOf(type);
    bool restDc = rest == kDc, restOff = rest == kOff;
    for (int32_t w = 0; w < f->values.wordCount; ++w) {
        uint32_t dc = sets.dc.words[w], on = sets.on.words[w] & ~dc, off = sets.off.words[w] & ~dc;
        uint32_t rest = ~(on | off | dc);
        if (restDc)
            dc |= rest;
        else if (restOff)
            off |= rest;
        else
            on |= rest;
        f->values.words[w] = complement ? off : on;
        f->careMask.words[w] = ~dc;
    }
}

// Makes the three sets of scratch hold one bit per state of the file.
bool FitSets(const PlaFile& pla, ExpansionScratch& sets) {
    int32_t states = PowerOfTwo(pla.inputs);
    NullOnShortage nullOnShortage;  // holds only the nothrow allocations
    return Fit(sets.on, states) && Fit(sets.dc, states) && Fit(sets.off, states);
}

}  // namespace

PlaError ExpandOutput(const std::string& name, const PlaFile& pla, int32_t k, bool complement, BoolFunction* f,
                      ExpansionScratch* scratch) {
    if (k < 0 || k >= pla.outputs) return ChooseOutput(name, pla, std::to_string(k), &k);
    if (pla.inputs > kMaxVarCount) {
        ReleaseFunction(f);
        return Where(name, pla.inputsLine) + ".i " + std::to_string(pla.inputs) + ": at most " +
               std::to_string(kMaxVarCount) + " inputs are supported";
    }
    ExpansionScratch own;
    ExpansionScratch& sets = scratch != nullptr ? *scratch : own;
    int32_t states = PowerOfTwo(pla.inputs);
    bool fits = FitSets(pla, sets);
    {
        NullOnShortage nullOnShortage;  // holds only the nothrow allocations
        fits = fits && Fit(f->values, states) && Fit(f->careMask, states);
    }
    if (!fits) {
        ReleaseFunction(f);
        return ShortOfStates(name, pla);
    }
    f->varCount = pla.inputs;
    f->stateCount = states;
    GatherStates(pla, k, sets);
    int32_t conflict = FirstStateOnAndOff(sets);
    if (conflict >= 0) {
        ReleaseFunction(f);
        return OnAndOff(name, pla, k, conflict);
    }
    SettleStates(pla.sets, complement, sets, f);
    return PlaError();
}

PlaError CheckNoStateIsOnAndOff(const std::string& name, const PlaFile& pla) {
    if (!ListsOnAndOff(pla.sets)) return PlaError();
    if (pla.inputs > kMaxVarCount) return CheckNoStateIsOnAndOffByCubes(name, pla);
    ExpansionScratch sets;
    if (!FitSets(pla, sets)) return ShortOfStates(name, pla);
    for (int32_t k = 0; k < pla.outputs; ++k) {
        GatherStates(pla, k, sets);
        int32_t conflict = FirstStateOnAndOff(sets);
        if (conflict >= 0) return OnAndOff(name, pla, k, conflict);
    }
    return PlaError();
}

PlaError ChooseOutput(const std::string& name, const PlaFile& pla, const std::string& written, int32_t* k) {
    int64_t n = 0;
    if (ReadWholeNumber(written, pla.outputs - 1, &n) == WholeNumber::kValue) {
        *k = static_cast<int32_t>(n);
        return PlaError();
    }
    return Where(name, pla.outputsLine) + "output " + written + " out of range: the file has " +
           std::to_string(pla.outputs) + " output" + (pla.outputs == 1 ? "" : "s") + " (0 to " +
           std::to_string(pla.outputs - 1) + ")";
}
