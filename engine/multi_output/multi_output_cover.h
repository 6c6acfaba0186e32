#ifndef TARVOLIN_ENGINE_MULTI_OUTPUT_MULTI_OUTPUT_COVER_H
#define TARVOLIN_ENGINE_MULTI_OUTPUT_MULTI_OUTPUT_COVER_H

#include <cstdint>
#include <memory>

#include "tarvolin/outcome.h"

// A sum of products for several outputs at once: each product is a cube
// over the inputs (at most 32) and serves a set of outputs; output k is the
// sum of the products that serve it. The record owns its storage.
class MultiOutputCover {
public:
    MultiOutputCover() = default;
    MultiOutputCover(const MultiOutputCover&) = delete;
    MultiOutputCover& operator=(const MultiOutputCover&) = delete;

    int32_t InputCount() const { return inputCount_; }
    int32_t OutputCount() const { return outputCount_; }
    int32_t ProductCount() const { return productCount_; }
    // Product p: the inputs present (bit v for variable v) and their values
    // (0 where an input is absent).
    uint32_t Mask(int32_t p) const { return mask_[p]; }
    uint32_t Bits(int32_t p) const { return bits_[p]; }
    // Whether product p serves output k.
    bool Serves(int32_t p, int32_t k) const {
        return (serves_[static_cast<size_t>(p) * static_cast<size_t>(words_) + static_cast<size_t>(k >> 6)] >>
                (k & 63)) & 1u;
    }

    // Whether no cover has fewer products, and the fewest products any cover
    // has as proven (ProductCount() itself when proven).
    bool Proven() const { return lowerBound_ >= productCount_; }
    int32_t LowerBound() const { return lowerBound_; }
    // Why a cover of several outputs may have more products than the one
    // the engine finds with storage enough: Short when a shortage made it
    // take a weaker way (the union of the outputs' own covers rather than
    // their joint cover, or within the joint way a plainer problem or search
    // that gives the same cover only when the search ends within its
    // budget); the limit passed when a limit made it the union; Done when
    // it took the engine's own way, and always for one output, whose every
    // way gives it the program's cover.
    tarvolin::Outcome WeakenedBy() const { return weakenedBy_; }

    // Building. Reset makes room for up to capacity products of the given
    // shape and empties the cover (WeakenedBy() Done); false when storage
    // is short (the cover is then empty, with no room). Add appends a
    // product serving no output (false when full); Serve adds output k to
    // product p.
    bool Reset(int32_t inputs, int32_t outputs, int32_t capacity);
    bool Add(uint32_t bits, uint32_t mask);
    void Serve(int32_t p, int32_t k) {
        serves_[static_cast<size_t>(p) * static_cast<size_t>(words_) + static_cast<size_t>(k >> 6)] |=
            uint64_t(1) << (k & 63);
    }
    void SetLowerBound(int32_t bound) { lowerBound_ = bound; }
    void SetWeakenedBy(tarvolin::Outcome cause) { weakenedBy_ = cause; }

private:
    int32_t inputCount_ = 0;
    int32_t outputCount_ = 0;
    int32_t productCount_ = 0;
    int32_t capacity_ = 0;
    int32_t words_ = 0;  // 64-bit words of output flags per product
    int32_t lowerBound_ = 0;
    tarvolin::Outcome weakenedBy_ = tarvolin::Outcome::Done();
    std::unique_ptr<uint32_t[]> bits_, mask_;
    std::unique_ptr<uint64_t[]> serves_;
};

#endif
