#ifndef TARVOLIN_PLA_ANSWER_LINES_H
#define TARVOLIN_PLA_ANSWER_LINES_H

#include <cstdio>

#include "engine/terms/bool_function.h"

// Writes the answer lines that enter f through the program's dialog: the
// variable count, an empty line (yes, enter the outputs), one of 0, 1, x
// per state in state order, and "n" (no table on the console). The answer
// to the repeat question follows: "a" when another function comes, else
// "n". The stream is not owned; write errors stay in its error flag.
void WriteAnswerLines(const BoolFunction& f, bool anotherFollows, FILE* out);

#endif
