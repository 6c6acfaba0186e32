#ifndef TARVOLIN_ENGINE_LISTING_OUTPUT_TEXTS_H
#define TARVOLIN_ENGINE_LISTING_OUTPUT_TEXTS_H

#include <cstddef>

// The fixed texts of the listings, byte for byte as they are written.

// Starts every listing block: a line end, 40 hyphens, a line end and an
// empty line.
inline constexpr char kBlockSeparator[] = "\n----------------------------------------\n\n";

// A term's line in the generation listing: its covered-states text, then
// kLineMiddle, its pattern, and kMergedLineEnd when it was merged into the
// next generation or kPrimeLineEnd when it was not.
inline constexpr char kLineMiddle[] = "\t-\t[";
inline constexpr char kMergedLineEnd[] = "] (*)\n";
inline constexpr char kPrimeLineEnd[] = "]\n";

// A chart row: "[", a 0 or 1 per state, kRowMiddle, the covered-states
// text, a line end.
inline constexpr char kRowMiddle[] = "] - ";

// The line written after the sums when the search was cut short before the
// size was proven: kTruncatedWarningStart, the lower bound,
// kTruncatedWarningEnd.
inline constexpr char kTruncatedWarningStart[] =
    "Pozor: hledani nejmensiho pokryti bylo zkraceno, vysledek nemusi byt nejmensi (nejmene ";
inline constexpr char kTruncatedWarningEnd[] = " clenu) !\n";

// The line that ends the chart block when storage ran short.
inline constexpr char kOutOfMemoryWarning[] = "Pozor: nedostatek pameti, vysledek neni uplny !\n";

// The length of a fixed text.
template <size_t N>
constexpr size_t TextLength(const char (&)[N]) {
    return N - 1;
}

#endif
