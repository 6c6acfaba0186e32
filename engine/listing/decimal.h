#ifndef TARVOLIN_ENGINE_LISTING_DECIMAL_H
#define TARVOLIN_ENGINE_LISTING_DECIMAL_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The one decimal writer of the program: the text of a number as "%d"
// writes it, or "%02d" with minDigits 2 (zero-padded to two digits, the
// width counting a sign, as printf counts it).
class DecimalText {
public:
    // The longest text: a sign and ten digits.
    static constexpr size_t kLongest = 11;
    // CopyTo writes this many bytes in all, the text and what follows it.
    static constexpr size_t kCopyBytes = 16;

    explicit DecimalText(int32_t v, int minDigits = 1);

    const char* Start() const { return start_; }
    size_t Length() const { return static_cast<size_t>(digits_ + kEnd - start_); }
    // Writes the text at to, and kCopyBytes - Length() bytes of no meaning
    // after it: for a destination with room for them, one fixed copy.
    void CopyTo(char* to) const { std::memcpy(to, start_, kCopyBytes); }

private:
    // The text ends at digits_ + kEnd, with kCopyBytes readable from its
    // start.
    static constexpr size_t kEnd = kLongest + 1;
    char digits_[kEnd + kCopyBytes];
    char* start_;
};

#endif
