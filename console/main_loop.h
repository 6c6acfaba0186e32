#ifndef TARVOLIN_CONSOLE_MAIN_LOOP_H
#define TARVOLIN_CONSOLE_MAIN_LOOP_H

#include "console/console_io.h"
#include "platform/worker_pool.h"

// Runs one cycle per entered function until the user declines another one
// (or the input ends). Each cycle lists the function, its generations and its
// prime chart on the console and in the report file. Returns the exit status
// of a normal end (0); a generation-0 term that cannot be built ends the
// process through Console::Fatal.
// The workers (not owned; null for none) help with long minimisations.
int RunMainLoop(Console& console, WorkerPool* workers = nullptr);

#endif
