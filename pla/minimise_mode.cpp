#include "pla/minimise_mode.h"

#include <cstdio>
#include <memory>

#include "containers/new_array.h"
#include "engine/multi_output/minimise_outputs.h"
#include "pla/function_expansion.h"
#include "pla/pla_source.h"
#include "pla/pla_writer.h"
#include "pla/single_output_minimum.h"
#include "pla/standard_output.h"
#include "pla/storage_shortage.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvolin-pla: %s\n", message.c_str());
    return 1;
}

// The functions of `count` outputs from `first` on, or the message.
PlaError ExpandOutputs(const std::string& path, const PlaFile& pla, int32_t first, int32_t count, bool complement,
                       std::unique_ptr<BoolFunction[]>* functions) {
    {
        NullOnShortage nullOnShortage;
        *functions = NewArray<BoolFunction>(count);
    }
    if (!*functions) return path + ": not enough memory for " + std::to_string(count) + " outputs";
    ExpansionScratch scratch;
    for (int32_t j = 0; j < count; ++j) {
        PlaError error = ExpandOutput(path, pla, first + j, complement, &(*functions)[j], &scratch);
        if (!error.empty()) return error;
    }
    return PlaError();
}

// The cover of the outputs: output `only` alone (only >= 0) or all of them.
tarvolin::Outcome Minimise(BoolFunction* functions, int32_t count, int32_t only, MultiOutputCover* cover) {
    if (only >= 0) return MinimiseOneOutput(functions[0], cover);
    return MinimiseOutputs(functions, count, kMultiOutputWorkBudget, cover);
}

// The cause of a failure in words, for the message.
std::string CauseOf(tarvolin::Outcome outcome) {
    char text[96];
    outcome.Describe(text, sizeof text);
    return text;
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
    int32_t only = -1, count = 0;
    std::unique_ptr<BoolFunction[]> functions;
    {
        ShortageLine shortageLine(path.c_str());  // the reader's texts
        PlaError error = ReadPlaFile(path, &pla);
        if (error.empty() && output != nullptr) error = ChooseOutput(path, pla, *output, &only);
        count = only >= 0 ? 1 : pla.outputs;
        if (error.empty()) error = ExpandOutputs(path, pla, only >= 0 ? only : 0, count, complement, &functions);
        if (!error.empty()) return Fail(error);
    }
    // The engine reports its own shortages, with no handler.
    MultiOutputCover tabular;
    WholeFileCover cover;
    tarvolin::Outcome minimised = Minimise(functions.get(), count, only, &tabular);
    functions.reset();  // their storage is better spent on the text
    if (minimised.IsDone() && !TakeTabularCover(tabular, &cover)) minimised = tarvolin::Outcome::Short();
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
