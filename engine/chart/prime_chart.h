#ifndef TARVOLIN_ENGINE_CHART_PRIME_CHART_H
#define TARVOLIN_ENGINE_CHART_PRIME_CHART_H

// engine/chart/: the prime chart, the seam between the chain and the
// covering problem: it takes the primes of a finished chain, states the
// choice of a smallest cover as a plain covering problem, and keeps the
// answer. It may include containers/, engine/terms/ and engine/cover/;
// its text is written by engine/listing/chart_listing.h.

#include "containers/bit_array.h"
#include "containers/pointer_array.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/generation_chain.h"
#include "engine/terms/implicant.h"

// One chart row: a prime (not owned). The states it covers are read off the
// prime's cube when needed rather than kept as a bit per state.
class PrimeEntry {
public:
    Implicant* implicant = nullptr;  // not owned

    // 1 when the prime covers state s, else 0 (the prime must still exist).
    int Covers(int32_t s) const {
        return (static_cast<uint32_t>(s) & CubeMask(implicant)) == CubeBits(implicant) ? 1 : 0;
    }
};

// The prime chart: rows in the order the primes were found (owned), and the
// chosen cover. Created empty; released by ReleaseChart, which never looks
// at the rows' terms (the chain may already be gone).
class PrimeChart : public PointerArray {
public:
    BoolFunction* function = nullptr;    // not owned
    BitArray selection;                  // bit k is 1 when row k is in the cover
    int32_t truncated = 0;               // 1 when the search stopped at its work limit, size not proven
    int32_t lowerBound = 0;              // then: no cover has fewer rows
    int32_t incomplete = 0;              // 1 when storage ran short: the chain or the chart is partial

    PrimeChart() = default;
    ~PrimeChart();

    PrimeEntry* RowAt(int32_t k) const { return static_cast<PrimeEntry*>(items[k]); }
};

// Fills the chart with the primes of the chain that starts at first and
// chooses the smallest cover (fewest rows; among equals the
// smallest subset number, row k being bit k). Returns 1, or 0 when an
// allocation fails. When the rows cannot be made, rows appended so far stay,
// selection stays empty and incomplete is set. When only the search's storage is short, a
// chart small enough for the exhaustive search (kExhaustiveStepLimit) is
// searched that way with the same result; a larger one keeps every row
// selected and gets incomplete set.
int SolveCover(PrimeChart& chart, ImplicantList& first, BoolFunction& f);
// The same with the search's work budget given (SolveCover's is
// kCoverWorkBudget, the program's).
int SolveCoverWithin(PrimeChart& chart, ImplicantList& first, BoolFunction& f, int64_t workBudget);

// The most subsets times states the exhaustive search may examine as the
// fallback of SolveCover: about a second of work.
constexpr int64_t kExhaustiveStepLimit = INT64_C(100000000);

// The same, choosing by examining every subset in turn with a 32-bit subset
// number (charts of 31 or more rows examine nothing and keep every row). It
// is the reference for SolveCover.
int SolveCoverExhaustive(PrimeChart& chart, ImplicantList& first, BoolFunction& f);

// Steps shared by both: collects the rows and makes selection with every row
// selected. Returns 1, or 0 on allocation failure.
int CollectPrimes(PrimeChart& chart, ImplicantList& first, BoolFunction& f);
// Chooses the cover of a collected chart with the exact search (see
// SelectMinimumCover), which stops after workBudget steps on a chart of more
// than 30 rows and then sets truncated and lowerBound, unless the size of
// the cover kept was proven smallest all the same. Returns 1, or 0 when its storage
// could not be allocated; the selection is then left as it was.
int SelectCover(PrimeChart& chart, int64_t workBudget);
// Exhaustive subset search over a collected chart; always succeeds.
void SelectExhaustive(PrimeChart& chart);

// Frees every row and the slot array and destroys selection.
void ReleaseChart(PrimeChart& chart);

#endif
