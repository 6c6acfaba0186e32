/*
 * Passes byte runs and formatted decimals to a stdio stream with unlocked calls, so the caller
 * must keep other threads off that stream meanwhile.
 */
#include "console/console_text.h"

#include <cstring>

#include "engine/listing/decimal.h"

void WriteBytes(FILE* out, const char* bytes, size_t length) {
    if (length != 0) fwrite_unlocked(bytes, 1, length, out);
}

void WriteText(FILE* out, const char* text) { WriteBytes(out, text, std::strlen(text)); }

void WriteDecimal(FILE* out, int32_t v) {
    DecimalText text(v);
    WriteBytes(out, text.Start(), text.Length());
}

void WriteDecimalTwoDigits(FILE* out, int32_t v) {
    DecimalText text(v, 2);
    WriteBytes(out, text.Start(), text.Length());
}
