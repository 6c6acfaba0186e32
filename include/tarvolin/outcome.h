#ifndef TARVOLIN_OUTCOME_H
#define TARVOLIN_OUTCOME_H

// The result of every fallible step of the minimiser: it was done, storage
// ran short, or a named limit was passed. A step that fails hands on the
// outcome of the step below it unchanged, so that whoever reports the
// failure names the one cause. Outcomes are values: copying one allocates
// nothing, and none is ever thrown.

#include <cstddef>
#include <cstdint>

namespace tarvolin {

// The limits a minimisation may pass, each set to bound its memory or its
// time; Outcome::LimitValue says what the limit was set to.
enum class Limit : uint8_t {
    kNone = 0,
    kChainTerms,       // the terms a tabular chain may hold
    kCoverEntries,     // the row-column entries of a covering problem
    kPrimes,           // the prime implicants held at once
    kInputs,           // the inputs a truth table (2^n states) may have
    kComplementCubes,  // the cubes a complement of a cover may hold
};

class [[nodiscard]] Outcome {
public:
    enum class Kind : uint8_t {
        kDone,       // the step did all it was asked to
        kShort,      // storage could not be had
        kPastLimit,  // a limit was passed: Which() and LimitValue() say which
    };

    static constexpr Outcome Done() { return Outcome(Kind::kDone, Limit::kNone, 0); }
    static constexpr Outcome Short() { return Outcome(Kind::kShort, Limit::kNone, 0); }
    static constexpr Outcome PastLimit(Limit which, int64_t value) { return Outcome(Kind::kPastLimit, which, value); }
    // Done when ok, else Short: for the steps below whose only failure is
    // a shortage of storage (their results are true or false).
    static constexpr Outcome DoneOrShort(bool ok) { return ok ? Done() : Short(); }

    constexpr Kind What() const { return kind_; }
    constexpr bool IsDone() const { return kind_ == Kind::kDone; }
    constexpr bool IsShort() const { return kind_ == Kind::kShort; }
    constexpr bool IsPastLimit() const { return kind_ == Kind::kPastLimit; }
    // The limit passed, and what it was set to; kNone and 0 unless
    // IsPastLimit().
    constexpr Limit Which() const { return which_; }
    constexpr int64_t LimitValue() const { return value_; }

    constexpr bool operator==(const Outcome& other) const {
        return kind_ == other.kind_ && which_ == other.which_ && value_ == other.value_;
    }
    constexpr bool operator!=(const Outcome& other) const { return !(*this == other); }

    // The cause in words, for a message: "done", "not enough memory", or
    // the limit, such as "a chain of more than 16777216 terms". Writes at
    // most room bytes (the text cut there, always ended by a zero when room
    // is above 0) and returns the length of the whole text.
    size_t Describe(char* text, size_t room) const;

private:
    constexpr Outcome(Kind kind, Limit which, int64_t value) : kind_(kind), which_(which), value_(value) {}

    Kind kind_;
    Limit which_;
    int64_t value_;
};

}  // namespace tarvolin

#endif
