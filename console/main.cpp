#include <cstdio>
#include <unistd.h>

#include "console/command_line.h"
#include "console/console_io.h"
#include "console/main_loop.h"
#include "console/report_file.h"
#include "platform/worker_pool.h"

namespace {
// A pipe or a file gets a large buffer for standard output; set before
// anything is written, and given storage of its own so that the size holds.
constexpr size_t kStdoutBufferSize = 1 << 20;
char g_stdoutBuffer[kStdoutBufferSize];
}  // namespace

int main(int argc, char** argv) {
    int answered = 0;
    if (AnswerCommandLine(argc, argv, &answered)) return answered;
    if (!isatty(fileno(stdout))) setvbuf(stdout, g_stdoutBuffer, _IOFBF, kStdoutBufferSize);
    ProtectReportFromSignals();
    Console console(STDIN_FILENO, stdout);
    // The program's one pool of workers; none is started before a long
    // minimisation asks for them.
    WorkerPool workers;
    int status = RunMainLoop(console, &workers);
    // A console that could not be written (a full device) is not a success.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        std::fputs("Standardni vystup nelze zapsat !\n", stderr);
        return 1;
    }
    return status;
}
