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
// A function of several outputs, of any number of inputs, is given as the
// cubes of a PLA:
//
//   tarvolin::PlaFunction pla;
//   pla.Start(4, 2, "fd");
//   pla.AddCube("1-0-", "10");
//   pla.AddCube("-11-", "11");
//   tarvolin::Outcome outcome = tarvolin::MinimisePla(pla, &sum);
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
    // Whether the sum may have more products than the fewest because
    // storage ran short: a shortage made the minimisation take a weaker way,
    // and the sum is not proven the fewest. The sum is valid all the same.
    bool MemoryRanShort() const;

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

// The most inputs a PLA's function may have here.
constexpr int32_t kMaxPlaFunctionInputs = 2048;
// The most outputs.
constexpr int32_t kMaxPlaFunctionOutputs = 1000000;

// What PlaFunction::AddCube did with a cube.
enum class CubeAdded : uint8_t {
    kAdded,      // the cube is the function's
    kMalformed,  // a part of another length, or a character that is no value there: nothing added
    kShort,      // storage ran short: nothing added
};

// A function of one or more outputs as the cubes of a PLA give it, built a
// cube at a time. The type is the PLA's .type: which sets the cubes give
// ("f" the ON-set, "fd" ON and don't-cares, "fr" ON and OFF, "fdr" all
// three, "r" the OFF-set, "dr" OFF and don't-cares), the states no cube
// lists being OFF where the type gives the ON-set (f, fd, fdr), ON where it
// does not (r, dr), and don't-cares for fr; a don't-care cube outweighs the
// others. A (state, output) pair that cubes give both ON and OFF, and no
// don't-care, has no value a sum could give: it is taken as a don't-care.
// The object owns its cubes; it is moved, never copied. An empty one (made,
// moved from, or started with counts out of range) has no inputs, no
// outputs and takes no cube.
class PlaFunction {
public:
    PlaFunction() = default;
    ~PlaFunction();
    PlaFunction(PlaFunction&& other) noexcept;
    PlaFunction& operator=(PlaFunction&& other) noexcept;
    PlaFunction(const PlaFunction&) = delete;
    PlaFunction& operator=(const PlaFunction&) = delete;

    // Starts afresh a function of `inputs` inputs (0 to
    // kMaxPlaFunctionInputs) and `outputs` outputs (1 to
    // kMaxPlaFunctionOutputs) whose cubes give what `type` names (null for
    // "fd", the field's default). Returns false, leaving the function
    // empty, for counts out of range or another type; nothing is allocated
    // until the first cube.
    bool Start(int32_t inputs, int32_t outputs, const char* type);
    // Adds a cube as a PLA writes it: inputPart, one character per input
    // from the highest (input Inputs() - 1) down to input 0: '0', '1', '-'
    // or '2' (either value), or '?' (no state: the cube gives nothing);
    // outputPart, one per output from output 0 on: '1' or '4' ON, '0' or
    // '3' OFF, '-' or '2' don't-care (each where the type gives that set,
    // nothing where it does not), '~' nothing. Both are zero-terminated.
    CubeAdded AddCube(const char* inputPart, const char* outputPart);

    int32_t Inputs() const;
    int32_t Outputs() const;
    // The cubes added.
    int64_t Cubes() const;

private:
    friend class PlaFunctionAccess;  // the minimisation, which reads it
    struct Storage;                  // the cubes by the set they give
    int32_t inputs_ = 0;
    int32_t outputs_ = 0;            // 0 for an empty function
    uint8_t type_ = 0;               // the sets the type gives, as PlaFunctionAccess codes them
    Storage* storage_ = nullptr;     // owned; null until the first cube is added
};

// Minimises the outputs of the function together: the fewest products
// this finds, a product that serves several outputs counted once, each an
// implicant of every output it serves, their sums giving every ON pair and
// no OFF pair of the function. Where the truth tables are small enough the
// products are the multi-output primes chosen by the exact search (the
// fewest, proven, on most functions of up to about 16 inputs); elsewhere
// the heuristic loop on cubes, whose cover is proven where a cheap bound
// meets it. Either way Proven() and LowerBound() say what is proven, and
// MemoryRanShort() whether a shortage made the sum weaker.
//
// Returns Done() with *result replaced by the sum (function.Outputs()
// outputs); Short() when storage ran short; PastLimit of a named limit when
// a complement that the type needs (the ON-set of r and dr, the don't-cares
// of fr) would hold more cubes than it may. An empty function gives an
// empty sum, Done(). On any failure *result is left empty.
Outcome MinimisePla(const PlaFunction& function, SumOfProducts* result);

}  // namespace tarvolin

#endif
