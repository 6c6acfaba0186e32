#ifndef TARVOLIN_TESTS_SUPPORT_OUTCOME_PRINT_H
#define TARVOLIN_TESTS_SUPPORT_OUTCOME_PRINT_H

#include <ostream>

#include "tarvolin/outcome.h"

namespace tarvolin {

// An outcome as GoogleTest shows it in a failed expectation: its cause in
// words ("not enough memory", "a chain of more than 40 terms").
inline void PrintTo(const Outcome& outcome, std::ostream* out) {
    char text[96];
    outcome.Describe(text, sizeof text);
    *out << text;
}

}  // namespace tarvolin

#endif
