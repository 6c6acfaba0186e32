#ifndef TARVOLIN_ENGINE_TEXT_OUTPUT_H
#define TARVOLIN_ENGINE_TEXT_OUTPUT_H

#include <cstdint>
#include <cstdio>

// Small writers for the listings. They write to the given stream without
// locking or flushing; write errors are left in the stream's error flag.

// Writes the text as it stands.
void WriteText(FILE* out, const char* text);
// Writes a single character.
inline void WriteChar(FILE* out, char c) { putc_unlocked(c, out); }
// Writes v in decimal, as "%d" does.
void WriteInt(FILE* out, int32_t v);
// Writes v in decimal with at least two digits, as "%02d" does.
void WriteInt2(FILE* out, int32_t v);
// Writes length bytes.
void WriteBytes(FILE* out, const char* bytes, size_t length);

#endif
