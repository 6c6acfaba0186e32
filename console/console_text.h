#ifndef TARVOLIN_CONSOLE_CONSOLE_TEXT_H
#define TARVOLIN_CONSOLE_CONSOLE_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Text straight to a stream, for the dialog and the short blocks: the few
// shapes the program prints there ("%d", "%02d", single characters, fixed
// texts). Nothing here locks or flushes the stream; write errors are left
// in its error flag. The stream is never owned.
void WriteBytes(FILE* out, const char* bytes, size_t length);
void WriteText(FILE* out, const char* text);  // a NUL-terminated text as it stands
inline void WriteChar(FILE* out, char c) { putc_unlocked(c, out); }
void WriteDecimal(FILE* out, int32_t v);           // as "%d"
void WriteDecimalTwoDigits(FILE* out, int32_t v);  // as "%02d": at least two digits

#endif
