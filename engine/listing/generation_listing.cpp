#include "engine/listing/generation_listing.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "containers/new_array.h"
#include "engine/listing/background_writer.h"
#include "platform/threads.h"

namespace {

// The terms a thread takes at a time where a generation's terms are gone
// through by several (see ForRangesTogether), and the fewest terms for
// which a generation is: below it, starting threads costs more than they
// save.
constexpr int32_t kTermsPerRange = 4096;
constexpr int32_t kTermsForHelpers = 16384;

// The covered-states texts of every term of one generation, kept so that
// later generations can copy them: term i's text is
// text[start[i]] .. text[start[i + 1] - 1]. While a generation is being
// written it is also a sink for its own texts, made just large enough for
// them (their lengths are known ahead); should they outgrow it all the
// same, it stops holding them and the generation is written straight out.
class KeptTexts {
public:
    int32_t generation = -1;  // the generation kept, or -1 for none

    // Makes room for the texts of count terms in at most capacity bytes.
    // Returns false when that storage cannot be had.
    bool Begin(int32_t count, size_t capacity) {
        generation = -1;
        start_ = NewArray<size_t>(static_cast<int64_t>(count) + 1);
        // Written before it is read, with room past the end for padded
        // copies from it and into it.
        text_.reset(new (std::nothrow) char[capacity + kTextSlack]);
        capacity_ = capacity;
        used_ = 0;
        overflow_ = false;
        if (!start_ || !text_) {
            Drop();
            return false;
        }
        return true;
    }
    void Drop() {
        start_.reset();
        text_.reset();
        generation = -1;
    }
    bool Holding() const { return text_ != nullptr && !overflow_; }
    // The bytes its texts take.
    size_t Used() const { return text_ != nullptr ? used_ : 0; }

    // The sink side, for term i: begin, text pieces, end.
    void BeginTerm(int32_t i) { start_[i] = used_; }
    void EndTerm(int32_t i) { start_[i + 1] = used_; }
    void Bytes(const char* bytes, size_t length) {
        if (!Room(length)) return;
        std::memcpy(text_.get() + used_, bytes, length);
        used_ += length;
    }
    // From another kept text, which has the slack for it.
    void PaddedBytes(const char* bytes, size_t length) {
        if (!Room(length)) return;
        CopyWithSlack(text_.get() + used_, bytes, length);
        used_ += length;
    }
    void Decimal(int32_t v) { DecimalTo(*this, v); }
    void SeparatorAndDecimal(int32_t v) {
        Bytes(", ", 2);
        Decimal(v);
    }

    // Lays out the texts of the count terms just begun by their lengths,
    // known ahead, so that they can be written in any order (TextAt).
    void LayOut(const uint64_t* lengths, int32_t count) {
        start_[0] = 0;
        for (int32_t i = 0; i < count; ++i) start_[i + 1] = start_[i] + static_cast<size_t>(lengths[i]);
        used_ = start_[count];
    }
    char* TextAt(int32_t i) { return text_.get() + start_[i]; }

    // The text of term i of the kept generation.
    const char* TextOf(int32_t i) const { return text_.get() + start_[i]; }
    size_t LengthOf(int32_t i) const { return start_[i + 1] - start_[i]; }

private:
    // Whether length more bytes fit; once they do not, it holds no more.
    bool Room(size_t length) {
        if (!overflow_ && length > capacity_ - used_) overflow_ = true;
        return !overflow_;
    }

    std::unique_ptr<size_t[]> start_;
    std::unique_ptr<char[]> text_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    bool overflow_ = false;
};

// Writes the covered-states text of t, a term depth generations after the
// kept one, from the kept texts of its ancestors there.
template <typename Sink>
void CopyFromKept(const Implicant* t, int32_t depth, const KeptTexts& kept, Sink& out) {
    while (depth > 0) {
        CopyFromKept(t->left, depth - 1, kept, out);
        out.Bytes(", ", 2);
        t = t->right;
        --depth;
    }
    out.PaddedBytes(kept.TextOf(t->index), kept.LengthOf(t->index));
}

// For the terms of a generation depth generations after the kept one, the
// kept terms whose texts make up each term's text, in order: term i's are
// the Width() = 2^depth entries from Of(i). They are made from those of the
// generation before, so that writing a term reads no tree.
class ChunkLists {
public:
    int32_t depth = 0;  // 0: none made
    int32_t Width() const { return int32_t(1) << depth; }
    const int32_t* Of(int32_t i) const { return chunks_.get() + (static_cast<size_t>(i) << depth); }
    void Drop() {
        chunks_.reset();
        depth = 0;
    }

    // Makes the lists of list's terms, depth generations after the kept
    // one, from before (the lists of the generation before, unless that is
    // the kept one), with up to helpers more threads. Returns false, making
    // none, when they would take more than limitBytes or storage is short.
    bool Build(const ImplicantList& list, int32_t d, const ChunkLists& before, size_t limitBytes, int32_t helpers) {
        Drop();
        if (d < 1 || d > 20 || (d > 1 && before.depth != d - 1)) return false;
        size_t width = size_t(1) << d;
        if (static_cast<double>(list.count) * static_cast<double>(width) * sizeof(int32_t) > limitBytes) return false;
        chunks_ = NewArray<int32_t>(static_cast<int64_t>(list.count) * static_cast<int64_t>(width));
        if (!chunks_) return false;
        size_t half = width / 2;
        auto make = [&](int32_t first, int32_t end) {
            for (int32_t i = first; i < end; ++i) {
                if (i + kParentsAhead < end) {
                    __builtin_prefetch(list.TermAt(i + kParentsAhead)->left);
                    __builtin_prefetch(list.TermAt(i + kParentsAhead)->right);
                }
                const Implicant* t = list.TermAt(i);
                int32_t* into = chunks_.get() + static_cast<size_t>(i) * width;
                if (d == 1) {
                    into[0] = t->left->index;
                    into[1] = t->right->index;
                } else {
                    std::memcpy(into, before.Of(t->left->index), half * sizeof(int32_t));
                    std::memcpy(into + half, before.Of(t->right->index), half * sizeof(int32_t));
                }
            }
        };
        ForRangesTogether(helpers, list.count, kTermsPerRange, make);
        depth = d;
        return true;
    }

    // How many terms ahead the parents of a term are asked for while the
    // lists are made: the terms of earlier generations lie anywhere.
    static constexpr int32_t kParentsAhead = 8;

private:
    std::unique_ptr<int32_t[]> chunks_;
};

// How many terms ahead the kept texts that a term's text is copied from are
// asked for, where the lists are at most kPrefetchWidth long.
constexpr int32_t kTextAhead = 4;
constexpr int32_t kPrefetchWidth = 16;

void PrefetchChunks(const ChunkLists& chunks, int32_t i, int32_t count, const KeptTexts& kept) {
    if (chunks.depth == 0 || chunks.Width() > kPrefetchWidth || i + kTextAhead >= count) return;
    const int32_t* of = chunks.Of(i + kTextAhead);
    for (int32_t k = 0; k < chunks.Width(); ++k) __builtin_prefetch(kept.TextOf(of[k]));
}

// The covered-states text of term i of generation g: copied along its chunk
// list where there is one, else from the kept texts by a walk of its tree,
// else walked down to generation 0.
template <typename Sink>
void PrintStates(const Implicant* t, int32_t i, int32_t g, const KeptTexts& kept, const ChunkLists& chunks,
                 Sink& out) {
    if (chunks.depth > 0) {
        const int32_t* of = chunks.Of(i);
        out.PaddedBytes(kept.TextOf(of[0]), kept.LengthOf(of[0]));
        for (int32_t k = 1; k < chunks.Width(); ++k) {
            out.Bytes(", ", 2);
            out.PaddedBytes(kept.TextOf(of[k]), kept.LengthOf(of[k]));
        }
    } else if (kept.generation >= 0 && g > kept.generation) {
        CopyFromKept(t, g - kept.generation, kept, out);
    } else {
        PrintMintermsTo(t, out);
    }
}

void PrintLineEnd(const Implicant* t, TextWriter& out) {
    out.Bytes("\t-\t[", 4);
    PrintPattern(t, out);
    if (t->combined)
        out.Bytes("] (*)\n", 6);
    else
        out.Bytes("]\n", 2);
}

// A sink into memory that has room for the text, its length known ahead,
// and kTextSlack bytes more for padded copies.
struct SpanSink {
    char* at;

    void Bytes(const char* bytes, size_t length) {
        std::memcpy(at, bytes, length);
        at += length;
    }
    void PaddedBytes(const char* bytes, size_t length) {
        CopyWithSlack(at, bytes, length);
        at += length;
    }
    void Decimal(int32_t v) { DecimalTo(*this, v); }
    void SeparatorAndDecimal(int32_t v) {
        at[0] = ',';
        at[1] = ' ';
        at += 2;
        Decimal(v);
    }
    void LineEnd(const Implicant* t) {
        std::memcpy(at, "\t-\t[", 4);
        at += 4;
        at += FormatPattern(t, at);
        if (t->combined) {
            std::memcpy(at, "] (*)\n", 6);
            at += 6;
        } else {
            std::memcpy(at, "]\n", 2);
            at += 2;
        }
    }
};
static_assert(kTextSlack <= BackgroundWriter::kPieceSlack, "padded copies stay inside a piece's slack");

// The lengths of the covered-states texts of one generation's terms: a
// generation-0 term's is its key's digits, a merged term's its parents' and
// two for ", ". Known before a generation is written, they say whether its
// texts fit the room left for keeping them.
class TextLengths {
public:
    // Computes the lengths of list's terms from those of the generation
    // before (this object's present contents), with up to helpers more
    // threads. Returns false when storage is short; the lengths are then
    // unknown.
    bool Advance(const ImplicantList& list, int32_t g, int32_t helpers) {
        std::unique_ptr<uint64_t[]> next = NewArray<uint64_t>(list.count);
        if (!next || (g > 0 && !known_)) {
            known_ = false;
            length_.reset();
            return false;
        }
        std::atomic<uint64_t> total{0}, longest{0};
        auto measure = [&](int32_t first, int32_t end) {
            uint64_t sum = 0, most = 0;
            for (int32_t i = first; i < end; ++i) {
                const Implicant* t = list.TermAt(i);
                uint64_t n = 0;
                if (g == 0) {
                    char digits[12];
                    n = static_cast<uint64_t>(digits + sizeof digits - FormatDecimal(t->key, 1, digits + sizeof digits));
                } else {
                    n = length_[t->left->index] + 2 + length_[t->right->index];
                }
                next[i] = n;
                sum += n;
                if (n > most) most = n;
            }
            total.fetch_add(sum, std::memory_order_relaxed);
            uint64_t seen = longest.load(std::memory_order_relaxed);
            while (most > seen && !longest.compare_exchange_weak(seen, most, std::memory_order_relaxed)) {
            }
        };
        ForRangesTogether(helpers, list.count, kTermsPerRange, measure);
        total_ = total.load();
        longest_ = longest.load();
        length_ = std::move(next);
        known_ = true;
        return true;
    }
    bool Known() const { return known_; }
    uint64_t Total() const { return total_; }
    uint64_t Longest() const { return longest_; }
    const uint64_t* Lengths() const { return length_.get(); }

private:
    std::unique_ptr<uint64_t[]> length_;
    uint64_t total_ = 0;
    uint64_t longest_ = 0;
    bool known_ = false;
};

// One generation's lines made by several threads at once, straight into
// the pieces of the background writer: each thread takes the next run of
// lines that fills a piece, makes it, and hands the piece over, so the
// pieces reach the streams in line order. The covered-states texts are
// also laid into next, when the generation is kept. Everything it uses is
// allocated before, and it allocates nothing.
class LinesTogether {
public:
    LinesTogether() = default;
    ~LinesTogether() {
        crew_.Join();
        pthread_mutex_destroy(&lock_);
    }
    LinesTogether(const LinesTogether&) = delete;
    LinesTogether& operator=(const LinesTogether&) = delete;

    // Whether every line fits a piece, as this way needs.
    static bool Fits(const ImplicantList& list, const TextLengths& lengths) {
        if (!lengths.Known() || list.count == 0) return false;
        return lengths.Longest() + LongestLineEnd(list.TermAt(0)) <= BackgroundWriter::kPieceBytes;
    }

    // Makes the lines of list, generation g, into the pieces from the
    // writer's next one on: with the calling thread among the makers and
    // back when all are made, or (inBackground) by helper threads alone
    // while the caller goes on, until Wait. Everything given must stay as
    // it is until then.
    void Make(const ImplicantList& list, int32_t g, const KeptTexts& kept, const ChunkLists& chunks,
              const TextLengths& lengths, KeptTexts* next, BackgroundWriter& pieces, bool inBackground) {
        Wait();
        list_ = &list;
        g_ = g;
        kept_ = &kept;
        chunks_ = &chunks;
        lengths_ = lengths.Lengths();
        next_ = next;
        pieces_ = &pieces;
        longestLineEnd_ = LongestLineEnd(list.TermAt(0));
        nextLine_ = 0;
        piece_ = pieces.NextPiece();
        if (inBackground)
            crew_.Start(kListingHelpers + 1, &LinesTogether::Work, this);
        else
            RunTogether(kListingHelpers, &LinesTogether::Work, this);
    }
    // Waits until the lines being made in the background are made.
    void Wait() { crew_.Join(); }

private:
    static void Work(void* self) { static_cast<LinesTogether*>(self)->MakePieces(); }

    // A line's end is at most this long: the terms of a generation have
    // the same variables, and a merged term's end is the longer one.
    static size_t LongestLineEnd(const Implicant* t) { return 4 + static_cast<size_t>(t->bits.bitCount) + 6; }

    // Takes the next run of lines, [*first, *end), that is sure to fit a
    // piece, and that piece's number; false when none is left. Lines are
    // counted at their longest end, so that taking reads no term.
    bool Take(int32_t* first, int32_t* end, uint64_t* piece) {
        pthread_mutex_lock(&lock_);
        int32_t i = nextLine_;
        size_t bytes = 0;
        while (i < list_->count) {
            size_t line = static_cast<size_t>(lengths_[i]) + longestLineEnd_;
            if (bytes + line > BackgroundWriter::kPieceBytes) break;
            bytes += line;
            ++i;
        }
        *first = nextLine_;
        *end = i;
        *piece = piece_;
        bool taken = i > nextLine_;
        if (taken) {
            nextLine_ = i;
            ++piece_;
        }
        pthread_mutex_unlock(&lock_);
        return taken;
    }

    void MakePieces() {
        int32_t first = 0, end = 0;
        uint64_t piece = 0;
        while (Take(&first, &end, &piece)) {
            char* start = pieces_->PieceAt(piece);
            SpanSink out{start};
            for (int32_t i = first; i < end; ++i) {
                PrefetchChunks(*chunks_, i, end, *kept_);
                const Implicant* t = list_->TermAt(i);
                char* states = out.at;
                PrintStates(t, i, g_, *kept_, *chunks_, out);
                if (next_ != nullptr) std::memcpy(next_->TextAt(i), states, static_cast<size_t>(out.at - states));
                out.LineEnd(t);
            }
            pieces_->Fill(piece, static_cast<size_t>(out.at - start));
        }
    }

    const ImplicantList* list_ = nullptr;
    int32_t g_ = 0;
    const KeptTexts* kept_ = nullptr;
    const ChunkLists* chunks_ = nullptr;
    const uint64_t* lengths_ = nullptr;
    KeptTexts* next_ = nullptr;
    BackgroundWriter* pieces_ = nullptr;
    size_t longestLineEnd_ = 0;
    Crew crew_;
    // Guarded by lock_: the first line not yet taken and its piece.
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    int32_t nextLine_ = 0;
    uint64_t piece_ = 0;
};

}  // namespace

// Writes a listing generation by generation, each one once its terms and
// marks are final.
class GenerationLister {
public:
    // budget: the bytes for kept texts (SetBudget may change it between
    // generations); overlap: a generation written in the background is
    // made while the caller goes on, until the next call.
    GenerationLister(TextWriter& out, size_t budget, bool overlap) : out_(out), budget_(budget), overlap_(overlap) {}
    ~GenerationLister() { Finish(); }
    GenerationLister(const GenerationLister&) = delete;
    GenerationLister& operator=(const GenerationLister&) = delete;

    void SetBudget(size_t budget) { budget_ = budget; }

    // Writes the block of the next generation, list.
    void List(const ImplicantList& list) {
        EndGeneration();
        listing_ = true;
        out_.Bytes(kBlockSeparator, sizeof kBlockSeparator - 1);
        // The kept texts and the new ones share the budget: a generation is
        // kept when its texts fit beside the ones they are copied from.
        size_t room = budget_ > kept_.Used() ? budget_ - kept_.Used() : 0;
        // Big generations of a listing written in the background are gone
        // through by several threads.
        int32_t helpers = out_.InBackground() && list.count >= kTermsForHelpers ? kListingHelpers : 0;
        bool fits = lengths_.Advance(list, g_, helpers) && lengths_.Total() <= room;
        keeping_ = fits && next_.Begin(list.count, static_cast<size_t>(lengths_.Total()));
        if (kept_.generation < 0 || !chunks_.Build(list, g_ - kept_.generation, before_, budget_ / 2, helpers))
            chunks_.Drop();
        BackgroundWriter* pieces = LinesTogether::Fits(list, lengths_) ? out_.Pieces() : nullptr;
        if (pieces != nullptr) {
            if (keeping_) next_.LayOut(lengths_.Lengths(), list.count);
            lines_.Make(list, g_, kept_, chunks_, lengths_, keeping_ ? &next_ : nullptr, *pieces, overlap_);
            return;
        }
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
            PrintLineEnd(t, out_);
        }
    }

    // Waits until the last generation is written into the writer.
    void Finish() { EndGeneration(); }

private:
    // Once a generation is made, the next one copies from it or from the
    // same kept texts as it did.
    void EndGeneration() {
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

    TextWriter& out_;
    size_t budget_;
    bool overlap_;
    // The texts of the latest generation that fitted the budget beside the
    // texts it was copied from, and those of the generation being written.
    KeptTexts kept_, next_;
    TextLengths lengths_;
    ChunkLists before_, chunks_;  // the lists of the generation before, and of this one
    LinesTogether lines_;
    int32_t g_ = 0;         // the generation being written, or the next one
    bool listing_ = false;  // whether generation g_ is being written
    bool keeping_ = false;
};

namespace {

size_t KeptBudget(int64_t terms) {
    size_t budget = static_cast<size_t>(terms) * kKeptTextShare;
    return budget < kKeptTextFloor ? kKeptTextFloor : budget;
}

int64_t ChainTerms(const ImplicantList& first) {
    int64_t terms = 0;
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) terms += g->count;
    return terms;
}

}  // namespace

void PrintGenerations(const ImplicantList& first, TextWriter& out) {
    PrintGenerationsKeeping(first, KeptBudget(ChainTerms(first)), out);
}

GrowingListing::~GrowingListing() { delete lister_; }

void GrowingListing::Combined(const ImplicantList& generation) {
    if (first_ == nullptr) first_ = &generation;
    terms_ += generation.count;
    // The generation made from this one is built as well.
    int64_t built = terms_ + (generation.next != nullptr ? generation.next->count : 0);
    if (lister_ == nullptr) {
        if (built < kBackgroundListingTerms || !out_.WriteInBackground()) return;
        lister_ = new (std::nothrow) GenerationLister(out_, KeptBudget(built), true);
        if (lister_ == nullptr) return;
    }
    lister_->SetBudget(KeptBudget(built));
    // Every generation up to this one is final; the budget grows with the
    // chain, as its share of the whole would.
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
        PrintGenerations(first, out_);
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

void PrintGenerationsKeeping(const ImplicantList& first, size_t budget, TextWriter& out) {
    GenerationLister lister(out, budget, false);
    for (const ImplicantList* list = &first; list != nullptr; list = list->next) lister.List(*list);
}

void PrintGenerations(const ImplicantList& first, FILE* out) {
    TextWriter writer(out);
    PrintGenerations(first, writer);
}

void PrintGenerationsPlain(const ImplicantList& first, TextWriter& out) {
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) {
        out.Bytes(kBlockSeparator, sizeof kBlockSeparator - 1);
        for (int32_t i = 0; i < g->count; ++i) {
            PrintMinterms(g->TermAt(i), out);
            PrintLineEnd(g->TermAt(i), out);
        }
    }
}
