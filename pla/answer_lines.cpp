/*
 * Turns a function's care mask and values into dialog input.
 */
#include "pla/answer_lines.h"

#include "engine/listing/text_writer.h"

void WriteAnswerLines(const BoolFunction& f, bool anotherFollows, FILE* out) {
    TextWriter writer(out);
    writer.Decimal(f.varCount);
    writer.Bytes("\n\n", 2);
    for (int32_t s = 0; s < f.stateCount; ++s) {
        // The mask decides first, so a don't-care's value is never read.
        writer.Char(f.careMask.Get(s) == 0 ? 'x' : f.values.Get(s) == 1 ? '1' : '0');
        writer.Char('\n');
    }
    // Either ending is 4 bytes long.
    writer.Bytes(anotherFollows ? "n\na\n" : "n\nn\n", 4);
}
