#include <cstdio>
#include <unistd.h>

#include "console/console_io.h"
#include "console/main_loop.h"

int main() {
    // A terminal keeps its line buffering; a pipe or file gets a large buffer.
    if (!isatty(fileno(stdout))) setvbuf(stdout, nullptr, _IOFBF, 1 << 20);
    Console console(stdin, stdout);
    return RunMainLoop(console);
}
