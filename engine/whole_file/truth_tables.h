#ifndef TARVOLIN_ENGINE_WHOLE_FILE_TRUTH_TABLES_H
#define TARVOLIN_ENGINE_WHOLE_FILE_TRUTH_TABLES_H

#include <cstdint>
#include <memory>

#include "engine/cubes/cube_cover.h"
#include "engine/terms/bool_function.h"
#include "tarvolin/outcome.h"

// The truth tables of a function given as covers, for the tabular engine:
// one single-output function per output, state by state. A state of output
// k is a don't-care where a cube of the DC cover holds (state, k), else ON
// where a cube of the ON cover does, else OFF: the same function the
// covers give (CubeFunction). Each output takes two bits a state, so a
// table of n inputs takes 2^(n - 2) bytes an output.
//
// Makes *outputs (replaced) hold Shape().outputs functions of
// Shape().inputs inputs (at most kMaxVarCount), their storage owned by the
// array. Returns Done(); PastLimit(kInputs, kMaxVarCount) for a wider
// function; Short() when storage ran short (*outputs is then null).
tarvolin::Outcome MakeTruthTables(const CubeFunction& function, std::unique_ptr<BoolFunction[]>* outputs);

#endif
