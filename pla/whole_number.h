#ifndef TARVOLIN_PLA_WHOLE_NUMBER_H
#define TARVOLIN_PLA_WHOLE_NUMBER_H

#include <cstdint>
#include <string>

// A count or an output number as a PLA file or the command line writes it:
// decimal digits only, no sign, no blanks.
enum class WholeNumber { kValue, kTooLarge, kNotANumber };

// Reads word into *value when it is such a number of at most limit
// (limit >= 0); kTooLarge when it is a number above limit (however many
// digits it has), kNotANumber when it is empty or holds anything but digits.
// *value is set only for kValue.
inline WholeNumber ReadWholeNumber(const std::string& word, int64_t limit, int64_t* value) {
    if (word.empty()) return WholeNumber::kNotANumber;
    int64_t n = 0;
    bool tooLarge = false;
    for (char c : word) {
        if (c < '0' || c > '9') return WholeNumber::kNotANumber;
        if (!tooLarge) {
            n = n * 10 + (c - '0');
            tooLarge = n > limit;  // n stays below 10 * limit + 10: no overflow for any limit under 2^59
        }
    }
    if (tooLarge) return WholeNumber::kTooLarge;
    *value = n;
    return WholeNumber::kValue;
}

#endif
