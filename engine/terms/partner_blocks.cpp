#include "engine/terms/partner_blocks.h"

#include "containers/new_array.h"

int32_t PartnersAfter(const CubeIndex& index, int32_t j, int32_t partners[32], uint32_t variables[32]) {
    int32_t adjacent[32];
    uint32_t differing[32];
    int32_t count = index.FindAdjacent(j, adjacent, differing);
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t k = adjacent[i];
        if (k <= j) continue;
        int32_t at = found++;
        while (at > 0 && partners[at - 1] > k) {
            partners[at] = partners[at - 1];
            variables[at] = variables[at - 1];
            --at;
        }
        partners[at] = k;
        variables[at] = differing[i];
    }
    return found;
}

bool PartnerBlocks::Make(const CubeIndex& index, int32_t count, int32_t present, WorkerPool* pool) {
    if (pool == nullptr || count < kFewestTerms || present <= 0 || present > 32) return false;
    index_ = &index;
    pool_ = pool;
    count_ = count;
    stride_ = present;
    for (Block& b : blocks_) {
        b.found = NewArray<uint8_t>(kBlockTerms);
        b.partners = NewArray<int32_t>(static_cast<int64_t>(kBlockTerms) * stride_);
        b.variables = NewArray<uint32_t>(static_cast<int64_t>(kBlockTerms) * stride_);
        if (!b.found || !b.partners || !b.variables) return false;
    }
    return true;
}

void PartnerBlocks::Advance(int32_t block) {
    // The block found ahead is the next one; any other is found now, by the
    // workers and this thread together.
    bool foundAhead = block == current_ + 1 && current_ >= 0;
    if (!foundAhead) StartFinding(block);
    ahead_.Wait();
    current_ = block;
    if ((block + 1) * static_cast<int64_t>(kBlockTerms) < count_) StartFinding(block + 1);
}

void PartnerBlocks::StartFinding(int32_t block) {
    // The loop's range may change only once its last blocks are done.
    ahead_.Wait();
    Block& b = blocks_[block % 2];
    b.first = block * kBlockTerms;
    int32_t end = count_ - b.first < kBlockTerms ? count_ : b.first + kBlockTerms;
    range_.block = &b;
    ahead_.Start(pool_, kHelpers, b.first, end, kTermsPerTake);
}

void PartnerBlocks::FindRange::operator()(int64_t first, int64_t end) const {
    int32_t partners[32];
    uint32_t variables[32];
    int32_t stride = owner->stride_;
    for (int32_t j = static_cast<int32_t>(first); j < end; ++j) {
        int32_t found = PartnersAfter(*owner->index_, j, partners, variables);
        size_t at = static_cast<size_t>(j - block->first);
        if (found > stride) found = stride;  // never: a partner differs in a present variable
        block->found[at] = static_cast<uint8_t>(found);
        for (int32_t p = 0; p < found; ++p) {
            block->partners[at * static_cast<size_t>(stride) + static_cast<size_t>(p)] = partners[p];
            block->variables[at * static_cast<size_t>(stride) + static_cast<size_t>(p)] = variables[p];
        }
    }
}
