#include "pla/function_expansion.h"

#include "pla/storage_shortage.h"
#include "pla/whole_number.h"

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

enum Role { kNone, kOn, kDc, kOff };

// The set a cube's output value puts its states in, for the type.
Role RoleOf(const std::string& type, char value) {
    bool f = type.find('f') != std::string::npos, d = type.find('d') != std::string::npos,
         r = type.find('r') != std::string::npos;
    if ((value == '1' || value == '4') && f) return kOn;
    if ((value == '0' || value == '3') && r) return kOff;
    if ((value == '-' || value == '2') && d) return kDc;
    return kNone;  // '~', or a set the type does not give
}

// Calls visit(s) for every state of the cube.
template <typename Visit>
void ForEachState(const PlaCube& cube, Visit&& visit) {
    if (cube.empty) return;
    uint32_t sub = 0;
    do {
        visit(cube.ones | sub);
        sub = (sub - cube.dashes) & cube.dashes;
    } while (sub != 0);
}

// The line of the cube that made state s of output k both ON and OFF: the
// first that covers it after one of the other set did.
int ConflictLine(const PlaFile& pla, int32_t k, int32_t s) {
    bool seenOn = false, seenOff = false;
    for (int32_t i = 0; i < pla.cubes.Count(); ++i) {
        const PlaCube& cube = pla.cubes.Cube(i);
        Role role = RoleOf(pla.type, pla.cubes.Outputs(i)[k]);
        if (role != kOn && role != kOff) continue;
        if (cube.empty || (static_cast<uint32_t>(s) & ~cube.dashes) != cube.ones) continue;
        (role == kOn ? seenOn : seenOff) = true;
        if (seenOn && seenOff) return cube.line;
    }
    return 0;
}

// Makes array hold n bits, keeping its storage when it already does.
bool Fit(BitArray& array, int32_t n) { return array.bitCount == n || array.Create(n); }

// The states the cubes give output k, by the set they go to.
void GatherStates(const PlaFile& pla, int32_t k, ExpansionScratch& sets) {
    sets.on.Fill(0);
    sets.dc.Fill(0);
    sets.off.Fill(0);
    for (int32_t i = 0; i < pla.cubes.Count(); ++i) {
        Role role = RoleOf(pla.type, pla.cubes.Outputs(i)[k]);
        if (role == kNone) continue;
        BitArray& set = role == kOn ? sets.on : role == kDc ? sets.dc : sets.off;
        ForEachState(pla.cubes.Cube(i), [&set](uint32_t s) { set.Set(static_cast<int32_t>(s)); });
    }
}

// Puts every state of f in one set, 32 states at a time, and returns the
// first state that is both ON and OFF, or -1. An unlisted state is OFF when
// the type gives the ON-set (f, fd, fdr), else ON (r, dr); fr lists both ON
// and OFF, so the rest is don't-care. A DC cube outweighs the others. With
// complement, ON and OFF change places.
int32_t SettleStates(const std::string& type, bool complement, const ExpansionScratch& sets, BoolFunction* f) {
    bool restDc = type == "fr", restOff = !restDc && type.find('f') != std::string::npos;
    int32_t conflict = -1;
    for (int32_t w = 0; w < f->values.wordCount; ++w) {
        uint32_t dc = sets.dc.words[w], on = sets.on.words[w] & ~dc, off = sets.off.words[w] & ~dc;
        uint32_t rest = ~(on | off | dc);
        if (restDc)
            dc |= rest;
        else if (restOff)
            off |= rest;
        else
            on |= rest;
        uint32_t both = on & off & f->values.ValidBitsOfWord(w);
        if (both != 0 && conflict < 0) conflict = w * 32 + __builtin_ctz(both);
        f->values.words[w] = complement ? off : on;
        f->careMask.words[w] = ~dc;
    }
    return conflict;
}

}  // namespace

PlaError ExpandOutput(const std::string& name, const PlaFile& pla, int32_t k, bool complement, BoolFunction* f,
                      ExpansionScratch* scratch) {
    if (k < 0 || k >= pla.outputs) return ChooseOutput(name, pla, std::to_string(k), &k);
    ExpansionScratch own;
    ExpansionScratch& sets = scratch != nullptr ? *scratch : own;
    int32_t states = PowerOfTwo(pla.inputs);
    bool fits;
    {
        NullOnShortage nullOnShortage;  // holds only the nothrow allocations
        fits = Fit(sets.on, states) && Fit(sets.dc, states) && Fit(sets.off, states) && Fit(f->values, states) &&
               Fit(f->careMask, states);
    }
    if (!fits) {
        ReleaseFunction(f);
        return name + ": not enough memory for " + std::to_string(states) + " states";
    }
    f->varCount = pla.inputs;
    f->stateCount = states;
    GatherStates(pla, k, sets);
    int32_t conflict = SettleStates(pla.type, complement, sets, f);
    if (conflict < 0) return PlaError();
    ReleaseFunction(f);
    return Where(name, ConflictLine(pla, k, conflict)) + "state " + std::to_string(conflict) + " of output " +
           std::to_string(k) + " is both ON and OFF";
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
