#ifndef TARVOLIN_PLA_PLA_FILE_H
#define TARVOLIN_PLA_PLA_FILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/terms/bool_function.h"

// A two-level PLA file as the logic-synthesis field writes it: .i (inputs),
// .o (outputs), .type (which of the ON, DC and OFF sets the cubes give),
// and one cube per line, its input part (one of 0, 1, - per input, the
// leftmost for the highest variable) and its output part (one value per
// output). Names (.ilb, .ob), comments (#) and unknown keywords are passed
// over, as are lines before .i and .o.
struct PlaCube {
    uint32_t ones = 0;   // inputs that must be 1 (bit v for variable v)
    uint32_t dashes = 0; // inputs that may be either
    bool empty = false;  // an input part that covers no state ('?')
    std::string outputs; // one value per output, as written
    int line = 0;        // where it stands in the file
};

struct PlaFile {
    int32_t inputs = -1;
    int32_t outputs = -1;
    std::string type = "fd";
    int typeLine = 0;
    int outputsLine = 0;
    std::vector<PlaCube> cubes;
};

// The outcome of reading or expanding: empty when all went well, else one
// line saying what is wrong and where ("FILE:LINE: ...").
using PlaError = std::string;

// Reads a PLA from its text; name is the file name used in messages.
PlaError ReadPla(const std::string& name, const std::string& text, PlaFile* pla);

// Builds the single-output function of output k: ON, DC and OFF states as
// the type gives them (with complement, ON and OFF swapped). A state that
// would be both ON and OFF is an error. f must be empty; on success it holds
// the function (release it with ReleaseFunction); on failure it is released.
PlaError ExpandOutput(const std::string& name, const PlaFile& pla, int32_t k, bool complement, BoolFunction* f);

#endif
