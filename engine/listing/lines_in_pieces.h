#ifndef TARVOLIN_ENGINE_LISTING_LINES_IN_PIECES_H
#define TARVOLIN_ENGINE_LISTING_LINES_IN_PIECES_H

#include <cstdint>
#include <memory>

#include "engine/listing/chunk_lists.h"
#include "engine/listing/kept_texts.h"
#include "engine/listing/text_lengths.h"
#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

// One generation's lines made by several threads at once, straight into
// pieces of a text writer that writes in the background. The lines are cut
// into runs that each fill at most one piece (at the longest line end, so
// that cutting reads no term), the writer reserves a piece for each run, and
// whichever thread is free makes the next run into its piece; the pieces
// reach the streams in order, so the text is the one written line by line.
// The covered-states texts are also laid into the next kept texts when the
// generation is kept. Everything the making uses is allocated by Prepare;
// the making allocates nothing.
class LinesInPieces {
public:
    LinesInPieces() : loop_(runMaker_) {}
    // Waits for lines still being made.
    ~LinesInPieces() { Wait(); }
    LinesInPieces(const LinesInPieces&) = delete;
    LinesInPieces& operator=(const LinesInPieces&) = delete;

    // Cuts list's lines into runs and reserves their pieces of out. False
    // when this way cannot take the generation (out is not written in the
    // background, the lengths are unknown, a line is longer than a piece,
    // or the runs' storage cannot be had): nothing is reserved then.
    bool Prepare(const ImplicantList& list, const TextLengths& lengths, TextWriter& out);
    // Makes the prepared lines of list, generation g, copying from kept and
    // chunks, and laying the texts into next (null when not kept; its
    // layout made): with the calling thread among the makers and back when
    // all are made, or (inBackground) by workers of pool alone while the
    // caller goes on, until Wait. Everything given stays as it is until
    // then.
    void Make(const ImplicantList& list, int32_t g, const KeptTexts& kept, const ChunkLists& chunks, KeptTexts* next,
              WorkerPool* pool, bool inBackground);
    // Waits until the lines being made are made.
    void Wait() { loop_.Wait(); }

private:
    // Makes runs [first, end) into their pieces (body of the loop).
    struct RunMaker {
        LinesInPieces* owner;
        void operator()(int64_t first, int64_t end) const;
    };
    void MakeRun(int32_t run) const;

    // What Make was given.
    const ImplicantList* list_ = nullptr;
    int32_t g_ = 0;
    const KeptTexts* kept_ = nullptr;
    const ChunkLists* chunks_ = nullptr;
    KeptTexts* next_ = nullptr;
    TextWriter* out_ = nullptr;
    // The first line of each run, and one past the last line at the end.
    std::unique_ptr<int32_t[]> runStart_;
    int32_t runs_ = 0;
    uint64_t firstPiece_ = 0;  // the piece of run 0
    RunMaker runMaker_{this};
    BlockLoop<RunMaker> loop_;
};

#endif
