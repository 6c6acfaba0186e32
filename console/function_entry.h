#ifndef TARVOLIN_CONSOLE_FUNCTION_ENTRY_H
#define TARVOLIN_CONSOLE_FUNCTION_ENTRY_H

#include <cstdint>
#include <cstdio>

#include "console/console_io.h"
#include "engine/bool_function.h"

// The largest number of input variables the dialog accepts.
constexpr int32_t kMaxVarCount = 30;

// Asks for the number of variables and, once the user agrees, the output of
// every state. Returns a new function owned by the caller (release it with
// ReleaseFunction, then delete it), or null when the user declined, the input
// ended before the function was complete, or storage could not be allocated.
BoolFunction* ReadFunction(Console& console);

// Writes the function table block: one row per state with its number, its
// bits and its output.
void PrintFunctionTable(const BoolFunction& f, FILE* out);

// 1 when the key is the given lower-case letter in either case.
inline int IsAnswer(int c, char letter) { return c != Console::kEndOfInput && (c | 32) == letter; }

#endif
