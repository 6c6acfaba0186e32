#include "pla/conversion_mode.h"

#include <cstdio>

#include "pla/answer_lines.h"
#include "pla/function_expansion.h"
#include "pla/pla_source.h"
#include "pla/standard_output.h"
#include "pla/storage_shortage.h"

int RunConversionMode(const std::string& path, const std::string* output, bool all, bool complement) {
    PlaFile pla;
    int32_t first = 0, last = 0;
    // One function's storage serves every output, first to check them all,
    // then to write them: once the check is through, nothing is allocated
    // that could stop the writing half-way.
    BoolFunction f;
    ExpansionScratch scratch;
    {
        ShortageLine shortageLine(path.c_str());  // the reader's texts and the message
        PlaError error = ReadPlaFile(path, &pla);
        if (error.empty() && output != nullptr) error = ChooseOutput(path, pla, *output, &first);
        last = all ? pla.outputs - 1 : first;
        for (int32_t k = first; k <= last && error.empty(); ++k)
            error = ExpandOutput(path, pla, k, complement, &f, &scratch);
        if (!error.empty()) {
            std::fprintf(stderr, "tarvolin-pla: %s\n", error.c_str());
            return 1;
        }
        if (!pla.warning.empty()) std::fprintf(stderr, "tarvolin-pla: %s\n", pla.warning.c_str());
    }
    // The writer falls back to a buffer of its own, with no handler.
    for (int32_t k = first; k <= last; ++k) {
        ExpandOutput(path, pla, k, complement, &f, &scratch);
        WriteAnswerLines(f, k < last, stdout);
    }
    ReleaseFunction(&f);
    return FinishStandardOutput();
}
