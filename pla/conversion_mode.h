#ifndef TARVOLIN_PLA_CONVERSION_MODE_H
#define TARVOLIN_PLA_CONVERSION_MODE_H

#include <string>

// tarvolin-pla FILE [OUTPUT | --all] [--complement]: writes the answer
// lines of the program for one output (output, decimal digits checked by
// the caller; output 0 when null) or for every output in turn (all), of
// the function or, with complement, of its complement (see
// WriteAnswerLines). Every output is expanded and checked before the first
// line is written.
//
// Returns the exit status: 0, or 1 after one line on standard error
// ("tarvolin-pla: ..."), with nothing written to standard output, or, when
// writing it failed, what was written taken back where that can be done
// (see FinishStandardOutput).
int RunConversionMode(const std::string& path, const std::string* output, bool all, bool complement);

#endif
