#ifndef TARVOLIN_ENGINE_LISTING_TEXT_LENGTHS_H
#define TARVOLIN_ENGINE_LISTING_TEXT_LENGTHS_H

#include <cstdint>
#include <memory>

#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

// The lengths of the covered-states texts of one generation's terms: a
// generation-0 term's is its key's digits, a merged term's its parents' and
// two for ", ". Known before a generation is written, they say whether its
// texts fit the room left for keeping them, and where its lines fall into
// the pieces of a writer.
class TextLengths {
public:
    // Computes the lengths of list's terms, generation g, from those of the
    // generation before (this object's present contents), with up to
    // helpers workers of pool. Returns false when storage is short, or when
    // the generation before is not known; the lengths are then unknown.
    bool Advance(const ImplicantList& list, int32_t g, WorkerPool* pool, int32_t helpers);
    bool Known() const { return known_; }
    uint64_t Total() const { return total_; }
    uint64_t Longest() const { return longest_; }
    const uint64_t* Lengths() const { return length_.get(); }

private:
    std::unique_ptr<uint64_t[]> length_;
    uint64_t total_ = 0;
    uint64_t longest_ = 0;
    bool known_ = false;
};

#endif
