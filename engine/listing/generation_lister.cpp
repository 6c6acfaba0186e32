#include "engine/listing/generation_lister.h"

#include <utility>

#include "engine/listing/covered_states.h"
#include "engine/listing/listing_line.h"
#include "engine/listing/listing_threads.h"
#include "engine/listing/output_texts.h"

void GenerationLister::List(const ImplicantList& list) {
    EndGeneration();
    listing_ = true;
    out_.Bytes(kBlockSeparator, TextLength(kBlockSeparator));
    // The kept texts and the new ones share the budget: a generation is
    // kept when its texts fit beside the ones they are copied from.
    size_t room = budget_ > kept_.Used() ? budget_ - kept_.Used() : 0;
    // Big generations of a listing written in the background are gone
    // through by several threads.
    int32_t helpers = out_.InBackground() && list.count >= kTermsForHelpers ? kListingHelpers : 0;
    bool fits = lengths_.Advance(list, g_, pool_, helpers) && lengths_.Total() <= room;
    keeping_ = fits && next_.Begin(list.count, static_cast<size_t>(lengths_.Total()));
    if (kept_.generation < 0 || !chunks_.Build(list, g_ - kept_.generation, before_, budget_ / 2, pool_, helpers))
        chunks_.Drop();
    if (lines_.Prepare(list, lengths_, out_)) {
        if (keeping_) next_.LayOut(lengths_.Lengths(), list.count);
        lines_.Make(list, g_, kept_, chunks_, keeping_ ? &next_ : nullptr, pool_, overlap_);
        return;
    }
    ListInOrder(list);
}

void GenerationLister::ListInOrder(const ImplicantList& list) {
    for (int32_t i = 0; i < list.count; ++i) {
        const Implicant* t = list.TermAt(i);
        PrefetchChunks(chunks_, i, list.count, kept_);
        if (keeping_) {
            next_.BeginTerm(i);
            PrintStates(t, i, g_, kept_, chunks_, next_);
            next_.EndTerm(i);
            if (next_.Holding()) {
                out_.PaddedBytes(next_.TextOf(i), next_.LengthOf(i));
            } else {
                // This generation does not fit: it is written straight out.
                next_.Drop();
                keeping_ = false;
                PrintStates(t, i, g_, kept_, chunks_, out_);
            }
        } else {
            PrintStates(t, i, g_, kept_, chunks_, out_);
        }
        WriteLineEnd(t, out_);
    }
}

void GenerationLister::EndGeneration() {
    if (!listing_) return;
    lines_.Wait();
    if (keeping_) {
        // The next generation copies from this one; the lists start anew.
        kept_ = std::move(next_);
        kept_.generation = g_;
        next_ = KeptTexts();
        before_.Drop();
        chunks_.Drop();
    } else {
        std::swap(before_, chunks_);
        chunks_.Drop();
    }
    listing_ = false;
    ++g_;
}
