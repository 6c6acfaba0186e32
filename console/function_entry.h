#ifndef TARVOLIN_CONSOLE_FUNCTION_ENTRY_H
#define TARVOLIN_CONSOLE_FUNCTION_ENTRY_H

#include "console/console_io.h"
#include "engine/terms/bool_function.h"

// Asks for the number of variables (0 to kMaxVarCount, asked again until it
// is in range) and, once the user agrees, the output of every state. Returns
// a new function owned by the caller (release it with ReleaseFunction, then
// delete it), or null when the user declined, the input ended before the
// function was complete, or storage could not be allocated.
BoolFunction* ReadFunction(Console& console);

#endif
