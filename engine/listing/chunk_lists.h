#ifndef TARVOLIN_ENGINE_LISTING_CHUNK_LISTS_H
#define TARVOLIN_ENGINE_LISTING_CHUNK_LISTS_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

// For the terms of a generation depth generations after a kept one
// (engine/listing/kept_texts.h), the kept terms whose texts make up each
// term's covered-states text, in order: term i's are the Width() = 2^depth
// entries from Of(i). They are made from those of the generation before,
// so that writing a term reads no tree.
class ChunkLists {
public:
    int32_t depth = 0;  // 0: none made
    int32_t Width() const { return int32_t(1) << depth; }
    const int32_t* Of(int32_t i) const { return chunks_.get() + (static_cast<size_t>(i) << depth); }
    void Drop() {
        chunks_.reset();
        depth = 0;
    }

    // Makes the lists of list's terms, d generations after the kept one,
    // from before (the lists of the generation before, unless that is the
    // kept one), with up to helpers workers of pool. Returns false, making
    // none, when they would take more than limitBytes or storage is short.
    bool Build(const ImplicantList& list, int32_t d, const ChunkLists& before, size_t limitBytes, WorkerPool* pool,
               int32_t helpers);

    // How many terms ahead the parents of a term are asked for while the
    // lists are made: the terms of earlier generations lie anywhere.
    static constexpr int32_t kParentsAhead = 8;
    // The deepest lists made: 2^20 entries per term are past any budget.
    static constexpr int32_t kDeepest = 20;

private:
    std::unique_ptr<int32_t[]> chunks_;
};

#endif
