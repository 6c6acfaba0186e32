#ifndef TARVOLIN_ENGINE_LISTING_KEPT_TEXTS_H
#define TARVOLIN_ENGINE_LISTING_KEPT_TEXTS_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/listing/text_sink.h"

// The covered-states texts of every term of one generation, kept so that
// later generations can copy them: term i's text is TextOf(i), LengthOf(i)
// bytes long, with kTextSlack readable bytes after it. While a generation
// is written it is also a sink for its own texts (one term after another,
// BeginTerm and EndTerm around each), made just large enough for them
// (their lengths are known ahead); should they outgrow it all the same, it
// stops holding them (Holding) and the generation is written straight out.
// The texts can instead be laid out by their known lengths first (LayOut)
// and written in any order (TextAt).
class KeptTexts : public TextSink<KeptTexts> {
public:
    int32_t generation = -1;  // the generation kept, or -1 for none

    // Makes room for the texts of count terms in at most capacity bytes.
    // Returns false when that storage cannot be had (nothing is then held).
    bool Begin(int32_t count, size_t capacity);
    // Gives the storage back: nothing is held.
    void Drop();
    bool Holding() const { return text_ != nullptr && !overflow_; }
    // The bytes its texts take.
    size_t Used() const { return text_ != nullptr ? used_ : 0; }

    // The sink, for term i: BeginTerm, the text, EndTerm.
    void BeginTerm(int32_t i) { start_[i] = used_; }
    void EndTerm(int32_t i) { start_[i + 1] = used_; }
    char* Room(size_t length) {
        if (!overflow_ && length > capacity_ - used_) overflow_ = true;
        return overflow_ ? nullptr : text_.get() + used_;
    }
    void Took(size_t length) { used_ += length; }

    // Lays out the texts of the count terms just begun by their lengths,
    // known ahead, so that they can be written in any order.
    void LayOut(const uint64_t* lengths, int32_t count);
    char* TextAt(int32_t i) { return text_.get() + start_[i]; }

    // The text of term i of the kept generation.
    const char* TextOf(int32_t i) const { return text_.get() + start_[i]; }
    size_t LengthOf(int32_t i) const { return start_[i + 1] - start_[i]; }

private:
    std::unique_ptr<size_t[]> start_;
    std::unique_ptr<char[]> text_;  // capacity_ bytes and kTextSlack more
    size_t capacity_ = 0;
    size_t used_ = 0;
    bool overflow_ = false;
};

#endif
