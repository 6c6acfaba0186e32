/*
 * Prints one row per state, testing the care mask before the value so that a don't-care shows as
 * x; state 2 of two variables starts "02 - 10 - ".
 */
#include "console/function_table.h"

#include "console/console_text.h"

void PrintFunctionTable(const BoolFunction& f, FILE* out) {
    WriteText(out, "\nVypis funkce :\n");
    for (int32_t s = 0; s < f.stateCount; ++s) {
        WriteDecimalTwoDigits(out, s);
        WriteBytes(out, " - ", 3);
        // Counts down so that the highest variable stands leftmost.
        for (int32_t v = f.varCount - 1; v >= 0; --v)
            WriteChar(out, ((static_cast<uint32_t>(s) >> v) & 1u) ? '1' : '0');
        if (f.careMask.Get(s) == 0)
            WriteBytes(out, " - x\n", 5);
        else
            WriteBytes(out, f.values.Get(s) == 1 ? " - 1\n" : " - 0\n", 5);
    }
    WriteChar(out, '\n');
}
