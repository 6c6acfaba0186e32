#ifndef TARVOLIN_ENGINE_LISTING_GROWING_LISTING_H
#define TARVOLIN_ENGINE_LISTING_GROWING_LISTING_H

#include <cstdint>

#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

class GenerationLister;

// The generation listing written while its chain is reduced: its driver
// hands it each generation as the chain reducer combines it (Add), and once
// the chain has kBackgroundListingTerms terms it writes in the background
// (TextWriter::WriteInBackground), generation by generation, with workers
// of the pool, so that the writing overlaps the building of the rest.
// Finish writes what is left. The text is the one PrintGenerations writes,
// whatever storage or workers can be had: without them, the listing is
// written by Finish. The writer and the pool are the caller's; the writer
// is left to this listing until Finish returns.
class GrowingListing {
public:
    GrowingListing(TextWriter& out, WorkerPool* pool) : out_(out), pool_(pool) {}
    // Finishes what is being written (Finish must have been called for the
    // listing to be whole).
    ~GrowingListing();
    GrowingListing(const GrowingListing&) = delete;
    GrowingListing& operator=(const GrowingListing&) = delete;

    // Takes the generation just combined: its terms and marks are final,
    // and the next generation is built from it.
    void Add(const ImplicantList& generation);
    // Writes the generations not yet written, first being the chain's
    // first generation, and waits until all are in the writer.
    void Finish(const ImplicantList& first);

private:
    TextWriter& out_;
    WorkerPool* pool_;
    GenerationLister* lister_ = nullptr;     // owned; null until writing starts
    const ImplicantList* first_ = nullptr;   // the chain's first generation
    const ImplicantList* written_ = nullptr; // the last generation written
    int64_t terms_ = 0;                      // in the generations added
};

// From this many terms on, a listing is written in the background while it
// is made: its text is then some megabytes, next to which starting the
// threads costs nothing, and below it the listing takes milliseconds.
constexpr int64_t kBackgroundListingTerms = int64_t(1) << 15;

#endif
