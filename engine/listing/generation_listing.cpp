/*
 * Walks a chain of generations by its next links and writes its listing in one pass. The budgeted
 * route sums the terms first, since the storage for kept texts is sized from that total, then
 * hands each generation in order to one lister. The plain route keeps nothing and walks each
 * term's tree.
 */
#include "engine/listing/generation_listing.h"

#include "engine/listing/generation_lister.h"
#include "engine/listing/listing_line.h"
#include "engine/listing/output_texts.h"
#include "engine/listing/term_text.h"

size_t KeptBudget(int64_t terms) {
    // The floor decides below 1048576 terms: 1000000 terms give 24000000 bytes, raised to
    // 25165824, while 2000000 terms give 48000000.
    size_t budget = static_cast<size_t>(terms) * kKeptTextShare;
    return budget < kKeptTextFloor ? kKeptTextFloor : budget;
}

int64_t ChainTerms(const ImplicantList& first) {
    int64_t terms = 0;
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) terms += g->count;
    return terms;
}

void PrintGenerations(const ImplicantList& first, TextWriter& out, WorkerPool* pool) {
    PrintGenerationsKeeping(first, KeptBudget(ChainTerms(first)), out, pool);
}

void PrintGenerationsKeeping(const ImplicantList& first, size_t budget, TextWriter& out, WorkerPool* pool) {
    GenerationLister lister(out, budget, false, pool);
    for (const ImplicantList* list = &first; list != nullptr; list = list->next) lister.List(*list);
    lister.Finish();
}

void PrintGenerations(const ImplicantList& first, FILE* out) {
    TextWriter writer(out);
    PrintGenerations(first, writer);
}

void PrintGenerationsPlain(const ImplicantList& first, TextWriter& out) {
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) {
        // Written before the count is looked at, so an empty generation still gets its separator.
        out.Bytes(kBlockSeparator, TextLength(kBlockSeparator));
        for (int32_t i = 0; i < g->count; ++i) {
            PrintMinterms(g->TermAt(i), out);
            WriteLineEnd(g->TermAt(i), out);
        }
    }
}
