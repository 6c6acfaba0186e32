#include "pla/minimise_mode.h"

#include <cstdio>

#include "engine/cubes/cube_minimisation.h"
#include "engine/whole_file/whole_file_minimisation.h"
#include "pla/cube_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_source.h"
#include "pla/pla_writer.h"
#include "pla/standard_output.h"
#include "pla/storage_shortage.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvolin-pla: %s\n", message.c_str());
    return 1;
}

// The cause of a failure in words, for the message.
std::string CauseOf(tarvolin::Outcome outcome) {
    char text[96];
    outcome.Describe(text, sizeof text);
    return text;
}

// The cover of the file's outputs, or of output `only` alone (only >= 0)
// as the program minimises it: the file's function as covers, minimised
// by the whole-file entry, which makes truth tables only where it takes
// the tabular engine.
tarvolin::Outcome Minimise(const PlaFile& pla, int32_t only, bool complement, WholeFileCover* cover) {
    CubeFunction function;
    tarvolin::Outcome outcome = MakeCubeFunction(pla, complement, kMaxComplementCubes, &function, only);
    if (!outcome.IsDone()) return outcome;
    WholeFileOptions options;
    options.asTheProgram = only >= 0;
    return MinimiseWholeFile(function, options, cover);
}

// Writes the PLA's text to standard output: 0, or 1 after one line with
// the output taken back (see FinishStandardOutput).
int WriteOutput(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return FinishStandardOutput();
}

}  // namespace

int RunMinimiseMode(const std::string& path, const std::string* output, bool complement) {
    PlaFile pla;
    int32_t only = -1;
    {
        ShortageLine shortageLine(path.c_str());  // the reader's texts
        PlaError error = ReadPlaFile(path, &pla, kMaxPlaInputs);
        if (error.empty() && output != nullptr) error = ChooseOutput(path, pla, *output, &only);
        if (!error.empty()) return Fail(error);
    }
    // The engine reports its own shortages, with no handler.
    WholeFileCover cover;
    tarvolin::Outcome minimised = Minimise(pla, only, complement, &cover);
    ShortageLine shortageLine(path.c_str());  // the writer's texts and the messages
    if (!minimised.IsDone())
        return Fail(path + ": too large to minimise " +
                    (only >= 0 ? "output " + std::to_string(only) : std::string("its outputs")) + ": " +
                    CauseOf(minimised));
    if (!pla.warning.empty()) std::fprintf(stderr, "tarvolin-pla: %s\n", pla.warning.c_str());
    std::string text = FormatMinimisedPla(cover, pla, only);
    if (WriteOutput(text) != 0) return 1;
    // The PLA is valid, so the status stays 0; the line says why it may be
    // worse than the same run given more storage.
    if (cover.TellsOfShortage())
        std::fprintf(stderr, "tarvolin-pla: %s: memory ran short: the cover may have more products than the fewest\n",
                     path.c_str());
    return 0;
}
