#ifndef TARVOLIN_ENGINE_LISTING_GENERATION_LISTING_H
#define TARVOLIN_ENGINE_LISTING_GENERATION_LISTING_H

#include <cstdio>

#include "engine/terms/generation_chain.h"
#include "engine/listing/text_writer.h"

// Writes the generation listing of the whole chain: for each generation,
// starting with generation 0, the block separator and one line per term in
// list order: its covered-states text, "\t-\t[", its pattern, and "] (*)\n"
// when it was merged or "]\n" when it was not.
//
// A term's covered-states text is its first parent's text, ", " and its
// second parent's text, so the texts of a generation are copied from those
// of an earlier one that is kept for the purpose, rather than walked down
// to generation 0 and formatted anew. The kept texts (of at most two
// generations at a time) take at most kKeptTextShare bytes per term of the
// chain, or kKeptTextFloor for a small chain, and the lists of which kept
// texts make up each later term's text at most half that again; when that
// storage cannot be had, the terms are walked, and the text is the same
// either way.
void PrintGenerations(const ImplicantList& first, TextWriter& out);
void PrintGenerations(const ImplicantList& first, FILE* out);
// The same with the storage for kept texts given in bytes.
void PrintGenerationsKeeping(const ImplicantList& first, size_t keptBytes, TextWriter& out);

// The same with every term walked down to generation 0: the reference.
void PrintGenerationsPlain(const ImplicantList& first, TextWriter& out);

class GenerationLister;

// The generation listing written while its chain is reduced: handed to
// ReduceChain, it is told of each generation as it is combined, and once
// the chain has kBackgroundListingTerms terms it writes in the background
// (TextWriter::WriteInBackground), generation by generation, so that the
// writing overlaps the building of the rest. Finish writes what is left.
// The text is the one PrintGenerations writes, whatever storage or threads
// can be had: without them, the listing is written by Finish. The writer
// is the caller's, and is left to this listing until Finish returns.
class GrowingListing : public GenerationObserver {
public:
    explicit GrowingListing(TextWriter& out) : out_(out) {}
    ~GrowingListing();
    GrowingListing(const GrowingListing&) = delete;
    GrowingListing& operator=(const GrowingListing&) = delete;

    void Combined(const ImplicantList& generation) override;
    // Writes the generations not yet written, first being the chain's
    // first generation, and waits until all are in the writer.
    void Finish(const ImplicantList& first);

private:
    TextWriter& out_;
    GenerationLister* lister_ = nullptr;     // owned; null until writing starts
    const ImplicantList* first_ = nullptr;   // the chain's first generation
    const ImplicantList* written_ = nullptr; // the last generation written
    int64_t terms_ = 0;                      // in the generations told of
};

// From this many terms on, a listing is written in the background while it
// is made: its text is then some megabytes, next to which starting the
// threads costs nothing, and below it the listing takes milliseconds.
constexpr int64_t kBackgroundListingTerms = int64_t(1) << 15;

// The storage for kept texts: about a quarter of what the chain itself
// takes per term, so that a run's peak grows by less than half.
constexpr size_t kKeptTextShare = 24;
constexpr size_t kKeptTextFloor = size_t(24) << 20;

#endif
