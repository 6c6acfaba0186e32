// Feeds arbitrary bytes to the PLA reader as a file's text and minimises
// what it reads as `tarvolin-pla --minimise` does, through the whole-file
// entry: all outputs together, or one of them as the program does it, of
// the function or of its complement (by the length of the input, so that
// the fuzzer reaches all four). Every written PLA is checked against its
// source (tests/support/pla_check.h): the cube equivalence check of the
// written products, the status line's bound never above the products, and
// on these small files the truth tables too; a fault aborts. Files of more
// than 10 inputs (up to 18, where the tabular engine's blocks cost up to
// 3^18 steps) or of more than 40, of more than 8 outputs or 48 cubes, and
// texts over 4 KB, are passed over, so that each run stays small.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/cubes/cube_minimisation.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "pla/cube_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"
#include "pla/pla_writer.h"
#include "tests/support/pla_check.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int32_t kMaxTabularInputs = 10;
constexpr int32_t kMinCubeInputs = 19;
constexpr int32_t kMaxInputs = 40;
constexpr int32_t kMaxOutputs = 8;
constexpr int32_t kMaxCubes = 48;

bool Small(const PlaFile& pla) {
    bool inputs = pla.inputs <= kMaxTabularInputs || (pla.inputs >= kMinCubeInputs && pla.inputs <= kMaxInputs);
    return inputs && pla.outputs <= kMaxOutputs && pla.cubes.Count() <= kMaxCubes;
}

[[noreturn]] void Fault(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "fuzz_pla_minimise: %s\n--- the file:\n%s\n", what.c_str(), text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    PlaFile pla;
    if (!ReadPla("fuzz.pla", text, &pla, kMaxInputs).empty() || !Small(pla)) return 0;
    if (!CheckNoStateIsOnAndOff("fuzz.pla", pla).empty()) return 0;
    int32_t only = size % 4 >= 2 ? static_cast<int32_t>(size % static_cast<size_t>(pla.outputs)) : -1;
    bool complement = size % 2 == 1;
    CubeFunction function;
    tarvolin::Outcome made = MakeCubeFunction(pla, complement, kMaxComplementCubes, &function, only);
    WholeFileCover cover;
    WholeFileOptions options;
    options.asTheProgram = only >= 0;
    if (made.IsDone()) made = MinimiseWholeFile(function, options, &cover);
    if (!made.IsDone()) {
        // Files this small end in a cover; a complement past its limit is
        // the one limit they may pass.
        if (made.IsPastLimit() && made.Which() == tarvolin::Limit::kComplementCubes) return 0;
        Fault("no cover", text);
    }
    std::string written = FormatMinimisedPla(cover, pla, only);
    MinimisedPlaCheck check = CheckMinimisedPla(text, written, only, complement);
    // The check reads the status line too: a bound M of "at least M" must
    // be below the products.
    if (!check.fault.empty()) Fault(check.fault + "\n--- written:\n" + written, text);
    return 0;
}
