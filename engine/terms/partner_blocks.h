#ifndef TARVOLIN_ENGINE_TERMS_PARTNER_BLOCKS_H
#define TARVOLIN_ENGINE_TERMS_PARTNER_BLOCKS_H

#include <cstdint>
#include <memory>

#include "engine/terms/cube_index.h"
#include "platform/worker_pool.h"

// The positions after j of the cubes adjacent to cube j of the index,
// ascending: those that differ from it in exactly one present variable,
// each with the bit of that variable. Returns how many (at most 32).
int32_t PartnersAfter(const CubeIndex& index, int32_t j, int32_t partners[32], uint32_t variables[32]);

// The partners (PartnersAfter) of a long generation's terms, found a block
// of terms at a time by workers of a pool while the terms of the block
// before are merged: finding them reads nothing but the generation's index,
// which stays as it is while the generation is combined. Two blocks' worth
// of storage, allocated by Make; without it, or without workers, the
// partners are found where they are needed, with the same result.
class PartnerBlocks {
public:
    // Blocks of this many terms: enough work to share out among the
    // helpers, little enough storage for two of them.
    static constexpr int32_t kBlockTerms = 16384;
    // The shortest list worth it: below it, handing blocks over costs more
    // than the helpers save.
    static constexpr int32_t kFewestTerms = 2 * kBlockTerms;
    // Workers that find a block's partners: the finding waits on memory,
    // which a few threads overlap well.
    static constexpr int32_t kHelpers = 3;

    PartnerBlocks() = default;
    // Waits for the block being found ahead.
    ~PartnerBlocks() { Finish(); }
    PartnerBlocks(const PartnerBlocks&) = delete;
    PartnerBlocks& operator=(const PartnerBlocks&) = delete;

    // Room for the partners of count terms of which at most present
    // variables each are present, found in index by workers of pool.
    // False when there is no pool, the list is short or the storage cannot
    // be had; the partners are then to be found where they are needed.
    bool Make(const CubeIndex& index, int32_t count, int32_t present, WorkerPool* pool);

    // The partners of term j, as PartnersAfter gives them. Terms are asked
    // for in list order. (Inline: it is asked for every term of a long
    // list.)
    int32_t Of(int32_t j, const int32_t** partners, const uint32_t** variables) {
        int32_t block = j / kBlockTerms;
        if (block != current_) Advance(block);
        const Block& b = blocks_[block % 2];
        size_t at = static_cast<size_t>(j - b.first);
        *partners = b.partners.get() + at * static_cast<size_t>(stride_);
        *variables = b.variables.get() + at * static_cast<size_t>(stride_);
        return b.found[at];
    }

    // Waits until the block being found ahead is found: called before the
    // index is changed or the blocks go.
    void Finish() { ahead_.Wait(); }

private:
    struct Block {
        std::unique_ptr<uint8_t[]> found;
        std::unique_ptr<int32_t[]> partners;
        std::unique_ptr<uint32_t[]> variables;
        int32_t first = 0;
    };
    // Finds the partners of the terms [first, end) of the list into the
    // block being found (body of the block loop).
    struct FindRange {
        PartnerBlocks* owner;
        Block* block;
        void operator()(int64_t first, int64_t end) const;
    };

    // Makes block the one at hand: it was found ahead, or is found now;
    // then has the workers find the next one meanwhile.
    void Advance(int32_t block);
    // Hands block to the loop, with the workers, while the caller goes on.
    void StartFinding(int32_t block);

    // Terms a worker takes at a time.
    static constexpr int32_t kTermsPerTake = 1024;

    const CubeIndex* index_ = nullptr;
    WorkerPool* pool_ = nullptr;
    int32_t count_ = 0;
    int32_t stride_ = 0;
    int32_t current_ = -1;  // the block whose partners are at hand
    Block blocks_[2];
    FindRange range_{this, nullptr};
    BlockLoop<FindRange> ahead_{range_};  // the block being found, by range_
};

#endif
