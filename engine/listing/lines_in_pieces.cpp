#include "engine/listing/lines_in_pieces.h"

#include <cstring>

#include "containers/new_array.h"
#include "engine/listing/covered_states.h"
#include "engine/listing/listing_line.h"
#include "engine/listing/listing_threads.h"

namespace {

// Where a run's lines are made: the piece's buffer, with room for them and
// kTextSlack bytes more.
struct SpanSink : TextSink<SpanSink> {
    char* at;
    explicit SpanSink(char* start) : at(start) {}
    char* Room(size_t) { return at; }
    void Took(size_t length) { at += length; }
};

}  // namespace

bool LinesInPieces::Prepare(const ImplicantList& list, const TextLengths& lengths, TextWriter& out) {
    if (!out.InBackground() || !lengths.Known() || list.count == 0) return false;
    size_t lineEnd = LongestLineEnd(list.TermAt(0)->bits.bitCount);
    if (lengths.Longest() + lineEnd > TextWriter::kPieceBytes) return false;
    // Each run takes as many lines as surely fit a piece. Every run but the
    // last holds more than a piece less its longest line, so when a line
    // is at most half a piece there are at most twice as many runs as
    // pieces' worth of text, plus the last.
    const uint64_t* length = lengths.Lengths();
    uint64_t longest = lengths.Longest() + lineEnd;
    uint64_t text = lengths.Total() + static_cast<uint64_t>(list.count) * lineEnd;
    int64_t most = 2 * longest <= TextWriter::kPieceBytes ? static_cast<int64_t>(2 * text / TextWriter::kPieceBytes) + 2
                                                          : static_cast<int64_t>(list.count) + 1;
    if (most > static_cast<int64_t>(list.count) + 1) most = static_cast<int64_t>(list.count) + 1;
    runStart_ = NewArray<int32_t>(most);
    if (!runStart_) return false;
    runs_ = 0;
    size_t bytes = TextWriter::kPieceBytes;
    for (int32_t i = 0; i < list.count; ++i) {
        size_t line = static_cast<size_t>(length[i]) + lineEnd;
        if (bytes + line > TextWriter::kPieceBytes) {
            runStart_[runs_++] = i;
            bytes = 0;
        }
        bytes += line;
    }
    runStart_[runs_] = list.count;
    out_ = &out;
    return out.ReservePieces(static_cast<uint64_t>(runs_), &firstPiece_);
}

void LinesInPieces::Make(const ImplicantList& list, int32_t g, const KeptTexts& kept, const ChunkLists& chunks,
                         KeptTexts* next, WorkerPool* pool, bool inBackground) {
    list_ = &list;
    g_ = g;
    kept_ = &kept;
    chunks_ = &chunks;
    next_ = next;
    // In the background the workers make all of it, one more of them in the
    // caller's place.
    loop_.Start(pool, inBackground ? kListingHelpers + 1 : kListingHelpers, 0, runs_, 1);
    if (!inBackground) loop_.Wait();
}

void LinesInPieces::RunMaker::operator()(int64_t first, int64_t end) const {
    for (int64_t run = first; run < end; ++run) owner->MakeRun(static_cast<int32_t>(run));
}

void LinesInPieces::MakeRun(int32_t run) const {
    uint64_t piece = firstPiece_ + static_cast<uint64_t>(run);
    char* start = out_->PieceBuffer(piece);
    SpanSink out(start);
    int32_t end = runStart_[run + 1];
    for (int32_t i = runStart_[run]; i < end; ++i) {
        PrefetchChunks(*chunks_, i, end, *kept_);
        const Implicant* t = list_->TermAt(i);
        char* states = out.at;
        PrintStates(t, i, g_, *kept_, *chunks_, out);
        if (next_ != nullptr) std::memcpy(next_->TextAt(i), states, static_cast<size_t>(out.at - states));
        WriteLineEnd(t, out);
    }
    out_->FillPiece(piece, static_cast<size_t>(out.at - start));
}
