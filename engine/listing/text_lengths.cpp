/*
 * Works out text lengths by addition, without making the texts. Advance must be called for each
 * generation in order from 0, because a merged term's length is looked up by its parents' index in
 * the array of the previous call.
 */
#include "engine/listing/text_lengths.h"

#include <utility>

#include "containers/new_array.h"
#include "engine/listing/decimal.h"
#include "engine/listing/listing_threads.h"

namespace {

// The lengths of one range of a generation's terms.
struct MeasureRange {
    const ImplicantList& list;
    int32_t g;
    const uint64_t* before;  // the lengths of the generation before
    uint64_t* lengths;

    void operator()(int64_t first, int64_t end) const {
        for (int64_t i = first; i < end; ++i) {
            const Implicant* t = list.TermAt(static_cast<int32_t>(i));
            // Parents with texts "3" and "12" give 1 + 2 + 2 = 5, the length of "3, 12".
            lengths[i] = g == 0 ? DecimalText(t->key).Length() : before[t->left->index] + 2 + before[t->right->index];
        }
    }
};

}  // namespace

bool TextLengths::Advance(const ImplicantList& list, int32_t g, WorkerPool* pool, int32_t helpers) {
    std::unique_ptr<uint64_t[]> next = NewArray<uint64_t>(list.count);
    if (!next || (g > 0 && !known_)) {
        known_ = false;
        length_.reset();
        return false;
    }
    MeasureRange measure{list, g, length_.get(), next.get()};
    ForEachBlock(pool, helpers, list.count, kTermsPerRange, measure);
    total_ = longest_ = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        total_ += next[i];
        if (next[i] > longest_) longest_ = next[i];
    }
    // Replaced only now, since the ranges read the old array while filling the new one.
    length_ = std::move(next);
    known_ = true;
    return true;
}
