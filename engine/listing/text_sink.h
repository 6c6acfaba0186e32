#ifndef TARVOLIN_ENGINE_LISTING_TEXT_SINK_H
#define TARVOLIN_ENGINE_LISTING_TEXT_SINK_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/listing/decimal.h"

// Bytes that a padded text may be read past its end, and that every sink
// keeps writable past the room it gives; and the longest text copied in
// pieces of that size (longer ones go to memcpy).
constexpr size_t kTextSlack = 32;
constexpr size_t kPaddedCopyLimit = 256;
static_assert(DecimalText::kCopyBytes <= kTextSlack, "a decimal is copied inside the slack");

// Copies length bytes in pieces of kTextSlack: reads and writes up to
// kTextSlack - 1 bytes past the end of both.
inline void CopyPadded(char* to, const char* from, size_t length) {
    for (size_t i = 0; i < length; i += kTextSlack) std::memcpy(to + i, from + i, kTextSlack);
}
// The same for a text of any length: a long one is copied exactly.
inline void CopyWithSlack(char* to, const char* from, size_t length) {
    if (length <= kPaddedCopyLimit)
        CopyPadded(to, from, length);
    else
        std::memcpy(to, from, length);
}

// The interface of every place listing text is made into (the text writer,
// the kept texts of a generation, a span of memory), stated once. A sink
// derives from TextSink<itself> and gives two things:
//   char* Room(size_t n): where the next n bytes go, with kTextSlack more
//       writable after them; null when the sink takes no more (the text is
//       then dropped, and the sink says so its own way);
//   void Took(size_t n): n bytes were written at the room.
// TextSink makes the rest of them from those two; a sink may give a faster
// form of any of them under the same name.
template <typename Sink>
class TextSink {
public:
    // The bytes as they stand.
    void Bytes(const char* bytes, size_t length) {
        char* at = Self().Room(length);
        if (at == nullptr) return;
        std::memcpy(at, bytes, length);
        Self().Took(length);
    }
    // The same for bytes that may be read up to kTextSlack bytes past their
    // end (a kept text): short ones are copied in whole pieces.
    void PaddedBytes(const char* bytes, size_t length) {
        char* at = Self().Room(length);
        if (at == nullptr) return;
        CopyWithSlack(at, bytes, length);
        Self().Took(length);
    }
    void Char(char c) {
        char* at = Self().Room(1);
        if (at == nullptr) return;
        *at = c;
        Self().Took(1);
    }
    // v in decimal, as "%d" writes it.
    void Decimal(int32_t v) {
        DecimalText text(v);
        char* at = Self().Room(text.Length());
        if (at == nullptr) return;
        text.CopyTo(at);
        Self().Took(text.Length());
    }
    // ", " and then v in decimal: the separator of a covered-states text.
    void SeparatorAndDecimal(int32_t v) {
        DecimalText text(v);
        char* at = Self().Room(2 + text.Length());
        if (at == nullptr) return;
        at[0] = ',';
        at[1] = ' ';
        text.CopyTo(at + 2);
        Self().Took(2 + text.Length());
    }

private:
    Sink& Self() { return static_cast<Sink&>(*this); }
};

#endif
