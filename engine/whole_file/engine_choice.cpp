#include "engine/whole_file/engine_choice.h"

#include "engine/multi_output/prime_blocks.h"
#include "engine/terms/bool_function.h"

namespace {

// Whether the tabular engine's primes by blocks take the function within
// kMaxTabularBlockWork.
bool FitsTheBlocks(const CubeShape& s) {
    if (s.inputs > kMaxBlockInputs) return false;
    int64_t work = (s.outputs + 63) / 64;
    for (int32_t v = 0; v < s.inputs && work <= kMaxTabularBlockWork; ++v) work *= 3;
    return work <= kMaxTabularBlockWork;
}

// The most free inputs of a cube of the cover that holds a state.
int32_t MostFreeInputs(const CubeCover& cover) {
    const CubeShape& s = cover.Shape();
    int32_t most = -1;
    for (int64_t i = 0; i < cover.Count(); ++i) {
        const uint64_t* c = cover.Cube(i);
        if (cube::IsEmpty(s, c)) continue;
        int32_t free = s.inputs - cube::InputLiterals(s, c);
        if (free > most) most = free;
    }
    return most;
}

// Whether a chain of the function's implicants surely holds more than
// termLimit terms: 3^f of them for a cube of f free inputs.
bool ChainSurelyPasses(const CubeFunction& function, int64_t termLimit) {
    int32_t free = MostFreeInputs(function.on);
    int32_t dcFree = MostFreeInputs(function.dc);
    if (dcFree > free) free = dcFree;
    int64_t terms = free < 0 ? 0 : 1;
    for (int32_t v = 0; v < free && terms <= termLimit; ++v) terms *= 3;
    return terms > termLimit;
}

}  // namespace

EngineChoice ChooseEngines(const CubeFunction& function, bool asTheProgram, int64_t termLimit) {
    const CubeShape& s = function.Shape();
    EngineChoice choice;
    choice.tabular = FitsTheBlocks(s);
    if (asTheProgram) {
        choice.programsChain = s.inputs <= kMaxVarCount && !ChainSurelyPasses(function, termLimit);
        choice.programsCubes = choice.programsChain || choice.tabular;
    } else {
        choice.exactCubes = true;
        choice.cubesFirst = !choice.tabular || s.inputs > kMaxTabularFirstInputs;
    }
    return choice;
}
