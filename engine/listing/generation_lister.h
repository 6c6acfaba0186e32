#ifndef TARVOLIN_ENGINE_LISTING_GENERATION_LISTER_H
#define TARVOLIN_ENGINE_LISTING_GENERATION_LISTER_H

#include <cstddef>
#include <cstdint>

#include "engine/listing/chunk_lists.h"
#include "engine/listing/kept_texts.h"
#include "engine/listing/lines_in_pieces.h"
#include "engine/listing/text_lengths.h"
#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

// Writes a generation listing block by block, each generation once its
// terms and marks are final, in the order of the chain: the block separator
// and one line per term (engine/listing/listing_line.h). The texts of the
// latest generation that fits the budget are kept for the next ones to copy
// from (engine/listing/covered_states.h). The text is the same whatever
// storage, workers or budget there are.
class GenerationLister {
public:
    // budget: the bytes for kept texts (SetBudget may change it between
    // generations); overlap: a generation written in the background is made
    // by workers of pool while the caller goes on, until the next List or
    // Finish. Neither out nor pool is owned.
    GenerationLister(TextWriter& out, size_t budget, bool overlap, WorkerPool* pool)
        : out_(out), budget_(budget), overlap_(overlap), pool_(pool) {}
    // Finishes the last generation.
    ~GenerationLister() { Finish(); }
    GenerationLister(const GenerationLister&) = delete;
    GenerationLister& operator=(const GenerationLister&) = delete;

    void SetBudget(size_t budget) { budget_ = budget; }

    // Writes the block of the next generation, list.
    void List(const ImplicantList& list);
    // Waits until the last generation is in the writer.
    void Finish() { EndGeneration(); }

private:
    // The lines of a generation, in order, by the calling thread.
    void ListInOrder(const ImplicantList& list);
    // Once a generation is made, the next one copies from it or from the
    // same kept texts as it did.
    void EndGeneration();

    TextWriter& out_;
    size_t budget_;
    bool overlap_;
    WorkerPool* pool_;
    // The texts of the latest generation that fitted the budget beside the
    // texts it was copied from, and those of the generation being written.
    KeptTexts kept_, next_;
    TextLengths lengths_;
    ChunkLists before_, chunks_;  // the lists of the generation before, and of this one
    LinesInPieces lines_;
    int32_t g_ = 0;         // the generation being written, or the next one
    bool listing_ = false;  // whether generation g_ is being written
    bool keeping_ = false;  // whether its texts are being kept (in next_)
};

#endif
