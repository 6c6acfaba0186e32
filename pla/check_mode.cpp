// The check, in steps: both files read (their messages as every mode
// gives them); their shapes compared; their functions as covers; then two
// comparisons of covers, the lowest output of either the one named:
//   ON and OFF   A's ON pairs against B's, modulo the don't-cares of both
//                (a pair either file makes a don't-care is left to the
//                next comparison);
//   don't-cares  B's don't-cares inside A's.
#include "pla/check_mode.h"

#include <cstdio>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube_minimisation.h"
#include "pla/cube_function.h"
#include "pla/pla_source.h"
#include "pla/standard_output.h"
#include "pla/storage_shortage.h"

using tarvolin::Outcome;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvolin-pla: %s\n", message.c_str());
    return 1;
}

// What the comparisons found: the lowest output where the files differ,
// and how.
enum class Kind { kSame, kOnInA, kOnInB, kDontCareInB };
struct Found {
    Kind kind = Kind::kSame;
    CoverDifference difference;
};

// The comparisons of the two functions.
Outcome Compare(const CubeFunction& a, const CubeFunction& b, Found* found) {
    const CubeShape& s = a.Shape();
    CubeStack stack(s);
    CubeCover eitherDc, none;
    none.Reset(s);
    if (!eitherDc.CopyFrom(a.dc) || !eitherDc.Append(b.dc.Data(), b.dc.Count())) return Outcome::Short();
    CoverDifference onOff, dontCares;
    Outcome outcome = CompareCovers(a.on, b.on, eitherDc, &stack, &onOff);
    if (outcome.IsDone()) outcome = CompareCovers(b.dc, none, a.dc, &stack, &dontCares);
    if (!outcome.IsDone()) return outcome;
    if (!onOff.same && (dontCares.same || onOff.output <= dontCares.output)) {
        found->kind = onOff.inA ? Kind::kOnInA : Kind::kOnInB;
        found->difference = std::move(onOff);
    } else if (!dontCares.same) {
        found->kind = Kind::kDontCareInB;
        found->difference = std::move(dontCares);
    }
    return Outcome::Done();
}

// The line for a difference.
std::string DifferenceLine(const std::string& pathA, const std::string& pathB, const Found& found) {
    const CoverDifference& d = found.difference;
    const CubeShape& s = d.states.Shape();
    std::string states;
    for (int32_t v = s.inputs - 1; v >= 0; --v) states += "?01-"[cube::Input(d.states.Cube(0), v)];
    std::string how = found.kind == Kind::kOnInA   ? "ON in " + pathA + " and OFF in " + pathB
                      : found.kind == Kind::kOnInB ? "OFF in " + pathA + " and ON in " + pathB
                                                   : "cared for in " + pathA + " and don't-cares in " + pathB;
    return pathA + " and " + pathB + " differ in output " + std::to_string(d.output) + ": states " + states +
           " are " + how;
}

std::string Counts(const PlaFile& pla) {
    return std::to_string(pla.inputs) + (pla.inputs == 1 ? " input and " : " inputs and ") +
           std::to_string(pla.outputs) + (pla.outputs == 1 ? " output" : " outputs");
}

// The cause of a failure in words, for the message.
std::string CauseOf(Outcome outcome) {
    char text[96];
    outcome.Describe(text, sizeof text);
    return text;
}

// Writes the line to standard output: 1, or 1 after the line that it
// could not be written.
int Differ(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    FinishStandardOutput();
    return 1;
}

}  // namespace

int RunCheckMode(const std::string& pathA, const std::string& pathB) {
    PlaFile a, b;
    {
        ShortageLine shortageLine(pathA.c_str());  // the reader's texts
        PlaError error = ReadPlaFile(pathA, &a, kMaxPlaInputs);
        if (!error.empty()) return Fail(error);
    }
    {
        ShortageLine shortageLine(pathB.c_str());
        PlaError error = ReadPlaFile(pathB, &b, kMaxPlaInputs);
        if (!error.empty()) return Fail(error);
    }
    ShortageLine shortageLine(pathA.c_str());  // the messages
    if (!a.warning.empty()) std::fprintf(stderr, "tarvolin-pla: %s\n", a.warning.c_str());
    if (!b.warning.empty()) std::fprintf(stderr, "tarvolin-pla: %s\n", b.warning.c_str());
    if (a.inputs != b.inputs || a.outputs != b.outputs)
        return Differ(pathA + " and " + pathB + " differ: " + pathA + " has " + Counts(a) + ", " + pathB + " " +
                      Counts(b));
    // The covers and the comparisons report their own shortages.
    Found found;
    Outcome outcome = Outcome::Done();
    {
        NullOnShortage nullOnShortage;
        CubeFunction fa, fb;
        outcome = MakeCubeFunction(a, false, kMaxComplementCubes, &fa);
        if (outcome.IsDone()) outcome = MakeCubeFunction(b, false, kMaxComplementCubes, &fb);
        if (outcome.IsDone()) outcome = Compare(fa, fb, &found);
    }
    if (!outcome.IsDone()) return Fail(pathA + ": too large to compare with " + pathB + ": " + CauseOf(outcome));
    if (found.kind != Kind::kSame) return Differ(DifferenceLine(pathA, pathB, found));
    return FinishStandardOutput();
}
