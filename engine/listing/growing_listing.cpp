#include "engine/listing/growing_listing.h"

#include <new>

#include "engine/listing/generation_lister.h"
#include "engine/listing/generation_listing.h"

GrowingListing::~GrowingListing() { delete lister_; }

void GrowingListing::Add(const ImplicantList& generation) {
    if (first_ == nullptr) first_ = &generation;
    terms_ += generation.count;
    // The generation made from this one is built as well.
    int64_t built = terms_ + (generation.next != nullptr ? generation.next->count : 0);
    if (lister_ == nullptr) {
        if (built < kBackgroundListingTerms || !out_.WriteInBackground()) return;
        lister_ = new (std::nothrow) GenerationLister(out_, KeptBudget(built), true, pool_);
        if (lister_ == nullptr) return;
    }
    // Every generation up to this one is final; the budget grows with the
    // chain, as its share of the whole would.
    lister_->SetBudget(KeptBudget(built));
    const ImplicantList* list = written_ == nullptr ? first_ : written_->next;
    for (; list != nullptr; list = list->next) {
        lister_->List(*list);
        written_ = list;
        if (list == &generation) break;
    }
}

void GrowingListing::Finish(const ImplicantList& first) {
    if (lister_ == nullptr) {
        if (ChainTerms(first) >= kBackgroundListingTerms) out_.WriteInBackground();
        PrintGenerations(first, out_, pool_);
        return;
    }
    lister_->SetBudget(KeptBudget(ChainTerms(first)));
    for (const ImplicantList* list = written_->next; list != nullptr; list = list->next) {
        lister_->List(*list);
        written_ = list;
    }
    lister_->Finish();
    delete lister_;
    lister_ = nullptr;
}
