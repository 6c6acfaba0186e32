#include "engine/text_output.h"

#include <cstring>

void WriteBytes(FILE* out, const char* bytes, size_t length) {
    if (length != 0) fwrite_unlocked(bytes, 1, length, out);
}

void WriteText(FILE* out, const char* text) { WriteBytes(out, text, std::strlen(text)); }

static void WriteIntPadded(FILE* out, int32_t v, int minDigits) {
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // Work in unsigned so that the most negative value has a magnitude.
    uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (end - p < minDigits) *--p = '0';
    if (v < 0) *--p = '-';
    WriteBytes(out, p, static_cast<size_t>(end - p));
}

void WriteInt(FILE* out, int32_t v) { WriteIntPadded(out, v, 1); }

void WriteInt2(FILE* out, int32_t v) { WriteIntPadded(out, v, 2); }
