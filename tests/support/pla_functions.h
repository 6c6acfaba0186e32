#ifndef TARVOLIN_TESTS_SUPPORT_PLA_FUNCTIONS_H
#define TARVOLIN_TESTS_SUPPORT_PLA_FUNCTIONS_H

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/terms/bool_function.h"
#include "pla/function_expansion.h"
#include "pla/pla_file.h"

// Every output of a PLA file as a function of its own (for the users that
// link the PLA reader). The record owns the functions.
struct PlaFunctions {
    std::unique_ptr<BoolFunction[]> outputs;
    int32_t count = 0;
    std::string error;  // empty when the file was read and expanded
};

inline PlaFunctions ReadPlaFunctions(const std::string& path) {
    PlaFunctions e;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PlaFile pla;
    e.error = ReadPla(path, text.str(), &pla);
    if (!e.error.empty()) return e;
    e.outputs.reset(new BoolFunction[pla.outputs > 0 ? pla.outputs : 1]);
    e.count = pla.outputs;
    for (int32_t k = 0; k < pla.outputs && e.error.empty(); ++k)
        e.error = ExpandOutput(path, pla, k, false, &e.outputs[k]);
    return e;
}

#endif
