#ifndef TARVOLIN_PLA_MINIMISE_MODE_H
#define TARVOLIN_PLA_MINIMISE_MODE_H

#include <string>

// tarvolin-pla --minimise FILE [OUTPUT] [--complement]: writes to standard
// output a PLA of the same inputs whose products give the same function,
// the fewest the search could prove (see FormatMinimisedPla). Without an
// output, all outputs are minimised together, a product serving several of
// them counted once; with one (output is non-null: decimal digits, checked
// by the caller), that output alone, with the program's own search and tie
// rule, as a one-output PLA. With complement, the complement of each.
//
// Returns the exit status: 0, or 1 after one line on standard error
// ("tarvolin-pla: ..."), with nothing written to standard output, or, when
// writing it failed, what was written taken back where that can be done
// (see FinishStandardOutput). When a shortage of storage made the cover a
// weaker one (see WholeFileCover::TellsOfShortage), the status is 0 after the PLA and one
// line on standard error: "tarvolin-pla: FILE: memory ran short: the cover
// may have more products than the fewest".
int RunMinimiseMode(const std::string& path, const std::string* output, bool complement);

#endif
