#include "engine/listing/term_text.h"

#include <cstring>

namespace {

// The pattern characters of four variables, the highest first, for each
// nibble of present variables (high four bits of the index) and values
// (low four bits).
struct NibblePatterns {
    char text[256][4];
    constexpr NibblePatterns() : text() {
        for (int i = 0; i < 256; ++i)
            for (int v = 0; v < 4; ++v) {
                int present = (i >> (4 + v)) & 1, value = (i >> v) & 1;
                text[i][3 - v] = present == 0 ? '-' : (value == 1 ? '1' : '0');
            }
    }
};
constexpr NibblePatterns kNibbles;

}  // namespace

size_t FormatPattern(const Implicant* t, char* into) {
    int32_t n = t->bits.bitCount;
    if (n <= kShortPatternVariables) {
        // Four variables at a time into a piece that starts with the
        // characters of the missing variables above n, then skips them.
        uint32_t mask = CubeMask(t), bits = CubeBits(t);
        int32_t nibbles = (n + 3) / 4;
        char piece[kShortPatternVariables];
        for (int32_t i = 0; i < nibbles; ++i) {
            uint32_t index = (((mask >> (4 * i)) & 15u) << 4) | ((bits >> (4 * i)) & 15u);
            std::memcpy(piece + 4 * (nibbles - 1 - i), kNibbles.text[index], 4);
        }
        std::memcpy(into, piece + (4 * nibbles - n), static_cast<size_t>(n));
        return static_cast<size_t>(n);
    }
    for (int32_t v = n - 1; v >= 0; --v)
        *into++ = t->mask.Get(v) == 0 ? '-' : (t->bits.Get(v) == 1 ? '1' : '0');
    return static_cast<size_t>(n);
}
