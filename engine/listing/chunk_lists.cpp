#include "engine/listing/chunk_lists.h"

#include <cstring>

#include "containers/new_array.h"
#include "engine/listing/listing_threads.h"

namespace {

// Makes the lists of the terms of one range of a generation.
struct MakeLists {
    const ImplicantList& list;
    int32_t d;
    const ChunkLists& before;
    int32_t* chunks;

    void operator()(int64_t first, int64_t end) const {
        size_t width = size_t(1) << d, half = width / 2;
        for (int64_t i = first; i < end; ++i) {
            if (i + ChunkLists::kParentsAhead < end) {
                const Implicant* ahead = list.TermAt(static_cast<int32_t>(i + ChunkLists::kParentsAhead));
                __builtin_prefetch(ahead->left);
                __builtin_prefetch(ahead->right);
            }
            const Implicant* t = list.TermAt(static_cast<int32_t>(i));
            int32_t* into = chunks + static_cast<size_t>(i) * width;
            if (d == 1) {
                into[0] = t->left->index;
                into[1] = t->right->index;
            } else {
                std::memcpy(into, before.Of(t->left->index), half * sizeof(int32_t));
                std::memcpy(into + half, before.Of(t->right->index), half * sizeof(int32_t));
            }
        }
    }
};

}  // namespace

bool ChunkLists::Build(const ImplicantList& list, int32_t d, const ChunkLists& before, size_t limitBytes,
                       WorkerPool* pool, int32_t helpers) {
    Drop();
    if (d < 1 || d > kDeepest || (d > 1 && before.depth != d - 1)) return false;
    size_t width = size_t(1) << d;
    if (static_cast<double>(list.count) * static_cast<double>(width) * sizeof(int32_t) > limitBytes) return false;
    chunks_ = NewArray<int32_t>(static_cast<int64_t>(list.count) * static_cast<int64_t>(width));
    if (!chunks_) return false;
    MakeLists make{list, d, before, chunks_.get()};
    ForEachBlock(pool, helpers, list.count, kTermsPerRange, make);
    depth = d;
    return true;
}
