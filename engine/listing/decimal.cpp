#include "engine/listing/decimal.h"

namespace {
// "00" to "99", two characters each.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kPairs;
}  // namespace

DecimalText::DecimalText(int32_t v, int minDigits) {
    char* end = digits_ + kEnd;
    char* p = end;
    // Work in unsigned so that the most negative value has a magnitude.
    uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    while (magnitude >= 100) {
        uint32_t pair = magnitude % 100;
        magnitude /= 100;
        p -= 2;
        p[0] = kPairs.text[2 * pair];
        p[1] = kPairs.text[2 * pair + 1];
    }
    if (magnitude >= 10) {
        p -= 2;
        p[0] = kPairs.text[2 * magnitude];
        p[1] = kPairs.text[2 * magnitude + 1];
    } else {
        *--p = static_cast<char>('0' + magnitude);
    }
    while (end - p < minDigits - (v < 0 ? 1 : 0)) *--p = '0';
    if (v < 0) *--p = '-';
    start_ = p;
    // What CopyTo reads past the text is defined, though never shown.
    std::memset(end, 0, kCopyBytes);
}
