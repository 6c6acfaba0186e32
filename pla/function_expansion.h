#ifndef TARVOLIN_PLA_FUNCTION_EXPANSION_H
#define TARVOLIN_PLA_FUNCTION_EXPANSION_H

#include <cstdint>
#include <string>

#include "containers/bit_array.h"
#include "engine/terms/bool_function.h"
#include "engine/whole_file/pla_function.h"
#include "pla/pla_file.h"

// The single-output functions of a PLA's outputs, state by state, and the
// sets a file's cubes give them.

// The sets of a file's cubes and of its unlisted states are those of its
// .type (PlaFile::sets; RoleOf and RestOf, engine/whole_file/pla_function.h).

// The states each kind of cube gives one output: storage that several
// expansions of the same file may share. Owns its arrays.
struct ExpansionScratch {
    BitArray on, dc, off;
};

// Builds the single-output function of output k: ON, DC and OFF states as
// the type gives them (with complement, ON and OFF swapped). A state that
// would be both ON and OFF is an error, and so is a file of more than
// kMaxVarCount inputs (at its .i line). f must be empty or hold the arrays
// of an earlier expansion of the same file, which are then reused; scratch,
// when given, is kept for the next call (else the call takes its own). On
// success f holds the function (release it with ReleaseFunction); on
// failure, a conflict or storage that is short, f is released.
PlaError ExpandOutput(const std::string& name, const PlaFile& pla, int32_t k, bool complement, BoolFunction* f,
                      ExpansionScratch* scratch = nullptr);

// Checks that no state of any output is both ON and OFF, as ExpandOutput
// of each would: empty, else its message on the first output with such a
// state, or that storage is short. Only the types that list both ON and
// OFF cubes (fr, fdr) can make one; for the others nothing is allocated.
// A file of more inputs than a truth table may have is checked on its
// cubes (CheckNoStateIsOnAndOffByCubes, cube_function.h).
PlaError CheckNoStateIsOnAndOff(const std::string& name, const PlaFile& pla);

// The output a command line names, written as decimal digits (checked by
// the caller): *k when the file has it, else the message that it is out
// of range, at the file's .o line.
PlaError ChooseOutput(const std::string& name, const PlaFile& pla, const std::string& written, int32_t* k);

#endif
