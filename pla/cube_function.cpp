#include "pla/cube_function.h"

#include <memory>

#include "containers/new_array.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"
#include "engine/whole_file/pla_function.h"
#include "pla/storage_shortage.h"

using tarvolin::Outcome;

namespace {

// Appends to the listed sets the cubes that file cube i gives: its input
// part with the outputs its values put in each set (of output `only`
// alone, as output 0, when only >= 0). The scratch holds three cubes'
// words. False when storage is short.
bool AddFileCube(const PlaFile& pla, int32_t i, int32_t only, const CubeShape& s, uint64_t* scratch,
                 PlaListedSets* sets) {
    if (pla.cubes.Cube(i).empty) return true;
    uint64_t* cubes[3] = {scratch, scratch + s.words, scratch + 2 * s.words};
    const uint64_t* inputs = pla.cubes.InputWords(i);
    for (uint64_t* c : cubes) {
        for (int32_t w = 0; w < s.inputWords; ++w) c[w] = inputs[w];
        for (int32_t w = s.inputWords; w < s.words; ++w) c[w] = 0;
    }
    const char* values = pla.cubes.Outputs(i);
    for (int32_t k = 0; k < s.outputs; ++k) {
        PlaRole role = RoleOf(pla.sets, values[only >= 0 ? only : k]);
        if (role == PlaRole::kNone) continue;
        cube::SetOutput(s, cubes[role == PlaRole::kOn ? 0 : role == PlaRole::kDc ? 1 : 2], k);
    }
    CubeCover* covers[3] = {&sets->on, &sets->dc, &sets->off};
    for (int j = 0; j < 3; ++j)
        if (!cube::OutputsEmpty(s, cubes[j]) && !covers[j]->Append(cubes[j])) return false;
    return true;
}

// The listed sets of the whole file.
Outcome ListSets(const PlaFile& pla, int32_t only, PlaListedSets* sets) {
    CubeShape s = CubeShape::Make(pla.inputs, only >= 0 ? 1 : pla.outputs);
    sets->Reset(s);
    std::unique_ptr<uint64_t[]> scratch = NewArray<uint64_t>(int64_t(3) * s.words);
    if (!scratch) return Outcome::Short();
    for (int32_t i = 0; i < pla.cubes.Count(); ++i)
        if (!AddFileCube(pla, i, only, s, scratch.get(), sets)) return Outcome::Short();
    return Outcome::Done();
}

// The lowest state of a cube's states as the file writes it: its inputs
// from the leftmost, each free one at 0.
std::string StateText(const CubeShape& s, const uint64_t* c) {
    std::string text;
    for (int32_t v = s.inputs - 1; v >= 0; --v) text += cube::Input(c, v) == 2u ? '1' : '0';
    return text;
}

}  // namespace

Outcome MakeCubeFunction(const PlaFile& pla, bool complement, int64_t maxComplementCubes, CubeFunction* f,
                         int32_t only) {
    NullOnShortage nullOnShortage;  // the engine reports its own shortages
    PlaListedSets listed;
    Outcome outcome = ListSets(pla, only, &listed);
    if (!outcome.IsDone()) {
        f->Reset(listed.on.Shape());
        f->on.Release();
        f->dc.Release();
        f->off.Release();
        return outcome;
    }
    PlaFunctionOptions options;
    options.complement = complement;
    options.maxComplementCubes = maxComplementCubes;
    return MakePlaFunction(&listed, pla.sets, options, f);
}

PlaError CheckNoStateIsOnAndOffByCubes(const std::string& name, const PlaFile& pla) {
    if (!pla.sets.listsOn || !pla.sets.listsOff) return PlaError();
    if (pla.inputs > kMaxRecursionInputs)
        return name + ":" + std::to_string(pla.inputsLine) + ": .i " + std::to_string(pla.inputs) + ": at most " +
               std::to_string(kMaxRecursionInputs) + " inputs are supported";
    CubeShape s = CubeShape::Make(pla.inputs, pla.outputs);
    // For each output in turn, each file cube against the earlier ones of
    // the other set: their common states, less the don't-cares, are both.
    int conflictLine = 0;
    int32_t conflictOutput = -1;
    bool shortage = false;
    std::unique_ptr<uint64_t[]> found;  // the states found both ON and OFF
    {
        NullOnShortage nullOnShortage;  // no text is made in this scope
        CubeStack stack(s);
        std::unique_ptr<uint64_t[]> both = NewArray<uint64_t>(s.words), witness = NewArray<uint64_t>(s.words);
        std::unique_ptr<uint8_t[]> roles = NewArray<uint8_t>(pla.cubes.Count());
        CubeCover dc;
        dc.Reset(s);
        shortage = !both || !witness || !roles;
        for (int32_t k = 0; k < s.outputs && !shortage && conflictLine == 0; ++k) {
            // The don't-cares of output k, and each file cube's role there.
            dc.Reset(s);
            for (int32_t i = 0; i < pla.cubes.Count() && !shortage; ++i) {
                roles[i] = static_cast<uint8_t>(pla.cubes.Cube(i).empty ? PlaRole::kNone
                                                                         : RoleOf(pla.sets, pla.cubes.Outputs(i)[k]));
                if (roles[i] != static_cast<uint8_t>(PlaRole::kDc)) continue;
                uint64_t* c = dc.AppendZero();
                if (c == nullptr) {
                    shortage = true;
                    break;
                }
                for (int32_t w = 0; w < s.inputWords; ++w) c[w] = pla.cubes.InputWords(i)[w];
                cube::SetOutput(s, c, k);
            }
            CoverPart part{&dc, -1};
            for (int32_t i = 0; i < pla.cubes.Count() && !shortage && conflictLine == 0; ++i) {
                PlaRole ri = static_cast<PlaRole>(roles[i]);
                if (ri != PlaRole::kOn && ri != PlaRole::kOff) continue;
                for (int32_t j = 0; j < i && conflictLine == 0; ++j) {
                    PlaRole rj = static_cast<PlaRole>(roles[j]);
                    if ((rj != PlaRole::kOn && rj != PlaRole::kOff) || rj == ri) continue;
                    const uint64_t* a = pla.cubes.InputWords(i);
                    const uint64_t* b = pla.cubes.InputWords(j);
                    for (int32_t w = 0; w < s.inputWords; ++w) both[w] = a[w] & b[w];
                    for (int32_t w = s.inputWords; w < s.words; ++w) both[w] = 0;
                    cube::SetOutput(s, both.get(), k);
                    if (cube::IsEmpty(s, both.get())) continue;
                    bool held = false;
                    if (!CoversCube(&part, 1, both.get(), &stack, &held, witness.get()).IsDone()) {
                        shortage = true;
                        break;
                    }
                    if (held) continue;
                    conflictLine = pla.cubes.Cube(i).line;
                    conflictOutput = k;
                    found = std::move(witness);
                }
            }
        }
    }
    if (shortage) return name + ": not enough memory for the cubes of its " + std::to_string(pla.outputs) + " outputs";
    if (conflictLine == 0) return PlaError();
    return name + ":" + std::to_string(conflictLine) + ": state " + StateText(s, found.get()) + " of output " +
           std::to_string(conflictOutput) + " is both ON and OFF";
}
