#include "engine/text_output.h"

#include <cstring>

#include "engine/text_writer.h"

void WriteBytes(FILE* out, const char* bytes, size_t length) {
    if (length != 0) fwrite_unlocked(bytes, 1, length, out);
}

void WriteText(FILE* out, const char* text) { WriteBytes(out, text, std::strlen(text)); }

static void WriteIntPadded(FILE* out, int32_t v, int minDigits) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* start = FormatDecimal(v, minDigits, end);
    WriteBytes(out, start, static_cast<size_t>(end - start));
}

void WriteInt(FILE* out, int32_t v) { WriteIntPadded(out, v, 1); }

void WriteInt2(FILE* out, int32_t v) { WriteIntPadded(out, v, 2); }
