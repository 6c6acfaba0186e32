#ifndef TARVOLIN_CONSOLE_FUNCTION_TABLE_H
#define TARVOLIN_CONSOLE_FUNCTION_TABLE_H

#include <cstdio>

#include "engine/terms/bool_function.h"

// Writes the function table block to the stream (not owned): a heading, one
// row per state with its number ("%02d"), its bits from the highest
// variable down and its output (0, 1 or x), and an empty line.
void PrintFunctionTable(const BoolFunction& f, FILE* out);

#endif
