#ifndef TARVOLIN_PLA_PLA_SOURCE_H
#define TARVOLIN_PLA_PLA_SOURCE_H

#include <string>

#include "pla/pla_file.h"

// Reads the PLA file at path into *pla (see ReadPla) and checks that no
// state of any output is both ON and OFF (see CheckNoStateIsOnAndOff),
// whichever outputs are used after, the path naming it in messages: "PATH:
// is a directory", "PATH: cannot read the file (REASON)", "PATH: not
// enough memory for N bytes of its text", the reader's message or the
// check's. The text is read a piece at a time, each line read as it comes
// (see PlaReader), so that a bad line ends the reading, also in a stream
// that does not end, and nothing after .e is read; no more of the text is
// held than a piece or its longest line. maxInputs as ReadPla's.
PlaError ReadPlaFile(const std::string& path, PlaFile* pla, int64_t maxInputs = kMaxVarCount);

#endif
