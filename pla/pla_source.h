#ifndef TARVOLIN_PLA_PLA_SOURCE_H
#define TARVOLIN_PLA_PLA_SOURCE_H

#include <string>

#include "pla/pla_file.h"

// Reads the PLA file at path into *pla (see ReadPla) and checks that no
// state of any output is both ON and OFF (see CheckNoStateIsOnAndOff),
// whichever outputs are used after, the path naming it in messages: "PATH:
// is a directory", "PATH: cannot read the file (REASON)", "PATH: not
// enough memory for its N bytes", the reader's message or the check's. The
// file's text is held only while it is read.
PlaError ReadPlaFile(const std::string& path, PlaFile* pla);

#endif
