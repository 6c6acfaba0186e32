#include "tests/support/pla_check.h"

#include <cstdio>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/terms/cube_states.h"
#include "pla/cube_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"

namespace {

// Reads "# N products, the fewest" or "# N products, at least M" ("1
// product" for one), the latter with "; memory ran short" after it or not.
bool ReadStatusLine(const std::string& written, MinimisedPlaCheck* check) {
    std::string line = written.substr(0, written.find('\n'));
    const std::string shortage = "; memory ran short";
    if (line.size() > shortage.size() && line.compare(line.size() - shortage.size(), shortage.size(), shortage) == 0) {
        line.resize(line.size() - shortage.size());
        check->memoryRanShort = true;
    }
    int n = 0, m = 0;
    if (std::sscanf(line.c_str(), "# %d", &n) != 1 || n < 0) return false;
    std::string count = "# " + std::to_string(n) + (n == 1 ? " product, " : " products, ");
    if (line.compare(0, count.size(), count) != 0) return false;
    std::string rest = line.substr(count.size());
    if (rest == "the fewest") {
        check->products = check->bound = n;
        check->proven = true;
        return !check->memoryRanShort;
    }
    if (std::sscanf(rest.c_str(), "at least %d", &m) == 1 && rest == "at least " + std::to_string(m) && m < n) {
        check->products = n;
        check->bound = m;
        return true;
    }
    return false;
}

// The words of the first line of text that starts with key and a blank.
std::string KeywordLine(const std::string& text, const std::string& key) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.compare(0, key.size() + 1, key + " ") == 0) return line.substr(key.size() + 1);
        at = end + 1;
    }
    return std::string();
}

std::string JoinedNames(const std::vector<std::string>& names, size_t first, size_t count) {
    std::string text;
    for (size_t i = first; i < first + count && i < names.size(); ++i) text += (i > first ? " " : "") + names[i];
    return text;
}

// The file's shape: counts, type, names, the status line and the products.
std::string CheckShape(const PlaFile& in, const PlaFile& out, const std::string& written, int32_t output,
                       const MinimisedPlaCheck& check) {
    int32_t outputs = output >= 0 ? 1 : in.outputs;
    if (out.inputs != in.inputs || out.outputs != outputs) return "the inputs or outputs differ from the source's";
    if (out.type != "f" || out.typeLine == 0) return "no .type f line";
    if (KeywordLine(written, ".p") != std::to_string(out.cubes.Count()) || out.cubes.Count() != check.products)
        return ".p, the status line and the products do not agree";
    bool namesInputs = in.inputNames.size() == static_cast<size_t>(in.inputs) && !in.inputNames.empty();
    bool namesOutputs = in.outputNames.size() == static_cast<size_t>(in.outputs);
    if (KeywordLine(written, ".ilb") != (namesInputs ? JoinedNames(in.inputNames, 0, in.inputNames.size()) : ""))
        return "the .ilb line is not the source's";
    size_t first = output >= 0 ? static_cast<size_t>(output) : 0;
    if (KeywordLine(written, ".ob") != (namesOutputs ? JoinedNames(in.outputNames, first, static_cast<size_t>(outputs)) : ""))
        return "the .ob line is not the source's";
    for (int32_t i = 0; i < out.cubes.Count(); ++i) {
        const char* values = out.cubes.Outputs(i);
        bool serves = false;
        for (int32_t k = 0; k < outputs; ++k) {
            if (values[k] != '0' && values[k] != '1') return "an output value other than 0 and 1";
            serves = serves || values[k] == '1';
        }
        if (!serves || out.cubes.Cube(i).empty) return "a product that serves nothing (line " +
                                                       std::to_string(out.cubes.Cube(i).line) + ")";
    }
    return std::string();
}

// Output k of the written products, read straight from their cubes.
std::vector<bool> CoveredStates(const PlaFile& out, int32_t k) {
    std::vector<bool> covered(size_t(1) << out.inputs, false);
    for (int32_t i = 0; i < out.cubes.Count(); ++i) {
        if (out.cubes.Outputs(i)[k] != '1') continue;
        const PlaCube& cube = out.cubes.Cube(i);
        ForEachStateOf(cube.ones, ~cube.dashes, out.inputs, [&](uint32_t s) { covered[s] = true; });
    }
    return covered;
}

// Output j of the written file against output `first + j` of the source.
std::string CheckOutput(const PlaFile& in, const PlaFile& out, int32_t first, int32_t j, bool complement) {
    BoolFunction want, got;
    std::string error = ExpandOutput("source", in, first + j, complement, &want);
    if (error.empty()) error = ExpandOutput("written", out, j, false, &got);
    if (!error.empty()) return error;
    std::vector<bool> covered = CoveredStates(out, j);
    const char* fault = nullptr;
    int32_t s = 0;
    for (; s < want.stateCount && fault == nullptr; ++s) {
        bool cared = want.careMask.Get(s) == 1, on = want.values.Get(s) == 1;
        if (cared && on && !covered[s]) fault = " is ON but not covered";
        if (cared && !on && covered[s]) fault = " is OFF but covered";
        if (got.careMask.Get(s) != 1 || (got.values.Get(s) == 1) != covered[s])
            fault = ": the companion reads the written file otherwise";
    }
    ReleaseFunction(&want);
    ReleaseFunction(&got);
    if (fault == nullptr) return std::string();
    return "state " + std::to_string(s - 1) + " of output " + std::to_string(first + j) + fault;
}

// The written products against the source on cubes: the same function
// modulo the source's don't-cares (of output `output` alone, or all).
std::string CheckByCubes(const PlaFile& in, const PlaFile& out, int32_t output, bool complement) {
    CubeFunction want, got;
    if (!MakeCubeFunction(in, complement, kMaxComplementCubes, &want, output).IsDone() ||
        !MakeCubeFunction(out, false, kMaxComplementCubes, &got).IsDone())
        return "the covers of the source or of the written file could not be made";
    if (want.Shape() != got.Shape()) return "the inputs or outputs differ from the source's";
    CubeStack stack(want.Shape());
    CoverDifference difference;
    if (!CompareCovers(want.on, got.on, want.dc, &stack, &difference).IsDone()) return "the cube check ran short";
    if (difference.same) return std::string();
    int32_t first = output >= 0 ? output : 0;
    return "the cube check: output " + std::to_string(first + difference.output) + " differs from the source's";
}

}  // namespace

MinimisedPlaCheck CheckMinimisedPla(const std::string& source, const std::string& written, int32_t output,
                                    bool complement) {
    MinimisedPlaCheck check;
    PlaFile in, out;
    std::string error = ReadPla("source", source, &in, kMaxPlaInputs);
    if (!error.empty()) {
        check.fault = "the source does not read: " + error;
        return check;
    }
    error = ReadPla("written", written, &out, kMaxPlaInputs);
    if (!error.empty()) {
        check.fault = "the written PLA does not read back: " + error;
        return check;
    }
    if (!ReadStatusLine(written, &check)) {
        check.fault = "no status line first";
        return check;
    }
    check.fault = CheckShape(in, out, written, output, check);
    if (check.fault.empty()) check.fault = CheckByCubes(in, out, output, complement);
    int32_t first = output >= 0 ? output : 0;
    for (int32_t j = 0; j < out.outputs && check.fault.empty() && in.inputs <= kMaxTruthTableCheckInputs; ++j)
        check.fault = CheckOutput(in, out, first, j, complement);
    return check;
}

namespace {

// Output k's class of every state, state 0 first.
std::string Classes(const BoolFunction& f) {
    std::string classes;
    for (int32_t s = 0; s < f.stateCount; ++s)
        classes += f.careMask.Get(s) != 1 ? 'x' : f.values.Get(s) == 1 ? '1' : '0';
    return classes;
}

}  // namespace

TruthTableDifference CompareOnTruthTables(const std::string& first, const std::string& second) {
    TruthTableDifference d;
    PlaFile a, b;
    d.fault = ReadPla("first", first, &a);
    if (d.fault.empty()) d.fault = ReadPla("second", second, &b);
    if (d.fault.empty() && (a.inputs != b.inputs || a.outputs != b.outputs)) d.fault = "other inputs or outputs";
    if (d.fault.empty()) d.fault = CheckNoStateIsOnAndOff("first", a);
    if (d.fault.empty()) d.fault = CheckNoStateIsOnAndOff("second", b);
    for (int32_t k = 0; k < a.outputs && d.fault.empty() && d.output < 0; ++k) {
        BoolFunction fa, fb;
        d.fault = ExpandOutput("first", a, k, false, &fa);
        if (d.fault.empty()) d.fault = ExpandOutput("second", b, k, false, &fb);
        if (!d.fault.empty()) break;
        std::string ca = Classes(fa), cb = Classes(fb);
        ReleaseFunction(&fa);
        ReleaseFunction(&fb);
        for (size_t s = 0; s < ca.size() && d.output < 0; ++s)
            if (ca[s] != 'x' && ca[s] != cb[s]) d.output = k;
        if (d.output >= 0) {
            d.first = ca;
            d.second = cb;
        }
    }
    return d;
}
