/*
 * Words an outcome as a short English phrase in the caller's buffer, chosen by its kind and, for a
 * passed limit, by which limit it was, with that limit's value filled in.
 */
#include "tarvolin/outcome.h"

#include <cinttypes>
#include <cstdio>

namespace tarvolin {

size_t Outcome::Describe(char* text, size_t room) const {
    long long value = static_cast<long long>(value_);
    int length = 0;
    switch (kind_) {
    case Kind::kDone: length = std::snprintf(text, room, "done"); break;
    case Kind::kShort: length = std::snprintf(text, room, "not enough memory"); break;
    case Kind::kPastLimit:
        switch (which_) {
        case Limit::kChainTerms: length = std::snprintf(text, room, "a chain of more than %lld terms", value); break;
        case Limit::kCoverEntries:
            length = std::snprintf(text, room, "a covering problem of more than %lld entries", value);
            break;
        case Limit::kPrimes: length = std::snprintf(text, room, "more than %lld prime implicants", value); break;
        case Limit::kInputs: length = std::snprintf(text, room, "more than %lld inputs", value); break;
        case Limit::kComplementCubes:
            length = std::snprintf(text, room, "a complement of more than %lld cubes", value);
            break;
        case Limit::kNone: length = std::snprintf(text, room, "a limit"); break;
        }
        break;
    }
    // snprintf counts what the whole text needs, without the terminator, so a result of room or
    // more means the text was cut; a negative count, its error, becomes 0.
    return length > 0 ? static_cast<size_t>(length) : 0;
}

}  // namespace tarvolin
