#ifndef TARVOLIN_MINIMISE_H
#define TARVOLIN_MINIMISE_H

// The minimiser as a library: a Boolean function in, its smallest sum of
// products out, with the outcome of the work (tarvolin/outcome.h). Nothing
// here reads a keyboard, prints or writes a file; nothing throws, and every
// allocation is checked: a shortage comes back as Outcome::Short().
//
//   tarvolin::SumOfProducts sum;
//   tarvolin::Outcome outcome = tarvolin::MinimiseTruthTable(3, "01x10110", &sum);
//   if (outcome.IsDone())
//       for (int32_t p = 0; p < sum.Products(); ++p) ...sum.Literal(p, v)...
//
// Inputs are numbered from 0: in state s, input v has the value of bit v of
// s. A function of n inputs has 2^n states.

#include <cstdint>

#include "tarvolin/outcome.h"

namespace tarvolin {

// A sum of products for one or more outputs over the same inputs: each
// product is a cube over the inputs (a literal per input, or none) and
// serves a set of outputs; output k is the sum of the products that serve
// it. The object owns its storage; it is moved, never copied. An empty one
// (made, moved from, or left by a failed minimisation) has no inputs, no
// outputs and no products.
class SumOfProducts {
public:
    SumOfProducts() = default;
    ~SumOfProducts();
    SumOfProducts(SumOfProducts&& other) noexcept;
    SumOfProducts& operator=(SumOfProducts&& other) noexcept;
    SumOfProducts(const SumOfProducts&) = delete;
    SumOfProducts& operator=(const SumOfProducts&) = delete;

    int32_t Inputs() const;
    int32_t Outputs() const;
    int32_t Products() const;
    // The literal of input v in product p (0 <= p < Products(), 0 <= v <
    // Inputs()): '1' where the product needs the input at 1, '0' where it
    // needs it at 0, '-' where the input is absent from it.
    char Literal(int32_t p, int32_t v) const;
    // Whether product p serves output k (0 <= k < Outputs()).
    bool Serves(int32_t p, int32_t k) const;
    // Whether no sum of products of the function has fewer products, and
    // the fewest any can have as proven (Products() itself when proven).
    bool Proven() const;
    int32_t LowerBound() const;

private:
    friend class SumOfProductsAccess;  // the minimisations, which fill it
    struct Storage;                    // the products as the engine made them
    Storage* storage_ = nullptr;       // owned; null for an empty sum
};

// The most inputs a truth table may have: 2^30 states.
constexpr int32_t kMaxTruthTableInputs = 30;

// Minimises the single-output function of `inputs` inputs (0 to
// kMaxTruthTableInputs) whose outputs values[0] .. values[2^inputs - 1]
// give, one character a state: '1' ON, '0' OFF, any other (the field writes
// 'x' or '-') a don't-care. The cover is the program's own: the primes of
// its tabular chain and its exact search with its work budget and its
// rule among covers of the same size, so the same products, in the same
// order, as the program prints. A search stopped by the budget keeps the
// best cover found (Proven() false, LowerBound() the bound proven).
//
// Returns Done() with *result replaced by the sum (one output); Short() when
// storage ran short; PastLimit(kInputs, kMaxTruthTableInputs) for too many
// inputs; PastLimit of the chain's limit when the tabular chain of the
// function would hold more terms than it may. On any failure *result is
// left empty.
Outcome MinimiseTruthTable(int32_t inputs, const char* values, SumOfProducts* result);

}  // namespace tarvolin

#endif
