#ifndef TARVOLIN_CONSOLE_MINIMISE_AND_REPORT_H
#define TARVOLIN_CONSOLE_MINIMISE_AND_REPORT_H

#include "console/console_io.h"
#include "engine/terms/bool_function.h"
#include "platform/worker_pool.h"

// The minimisation of one entered function, the heart of a cycle: builds
// generation 0, reduces the chain, solves the prime chart, and writes the
// function table, the generation listing and the chart block to the report
// file, then the listing and the chart block to the console. The chain, the
// arena of its terms and the chart are its own, released before it returns;
// f stays the caller's.
//
// The minimisation runs whether or not the report file can be written.
// When storage runs short in the reduction, the listing shows the chain as
// far as it was built and the chart block holds no rows and no sums, only
// the line on storage; a shortage in the chart keeps the rows and the cover
// made so far (see SolveCover).
// Returns 1 when the report was written and closed without error, else 0.
// A generation-0 term that cannot be built ends the process through
// Console::Fatal. The workers (not owned; null for none) help with a long
// chain and its listing.
int MinimiseAndReport(Console& console, BoolFunction& f, WorkerPool* workers);

#endif
