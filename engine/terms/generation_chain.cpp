#include "engine/terms/generation_chain.h"

#include <atomic>
#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/terms/cube_index.h"
#include "engine/listing/text_writer.h"
#include "platform/threads.h"

ImplicantList::~ImplicantList() { ReleaseChain(*this); }

int BuildGenerationZero(ImplicantList& list, const BoolFunction& f) {
    for (int32_t s = 0; s < f.stateCount; ++s) {
        if (f.values.Get(s) == 0 && f.careMask.Get(s) == 1) continue;
        Implicant* t = new (std::nothrow) Implicant;
        if (t == nullptr) {
            ReleaseChain(list);
            return 0;
        }
        t->index = list.count;
        if (!t->MakeStateTerm(s, f.varCount) || !list.Append(t)) {
            delete t;
            ReleaseChain(list);
            return 0;
        }
    }
    return 1;
}

// 1 when the list already holds a term of the same cube as t.
static int HoldsSameTerm(const ImplicantList& list, const Implicant* t) {
    for (int32_t u = 0; u < list.count; ++u)
        if (IsSameTerm(list.TermAt(u), t)) return 1;
    return 0;
}

// Appends a merged term, growing the list by 50 slots when it is full.
// Returns 0 when the growth fails; t is then freed, used no further.
static int AppendMerge(ImplicantList& list, Implicant* t) {
    if (list.count == list.capacity && !list.Grow(PointerArray::kGrowthStep)) {
        delete t;
        return 0;
    }
    t->index = list.count;
    list.Append(t);
    return 1;
}

int HasAdjacentPairPlain(const ImplicantList& list) {
    for (int32_t j = 0; j < list.count; ++j)
        for (int32_t k = j + 1; k < list.count; ++k)
            if (IsAdjacent(list.TermAt(j), list.TermAt(k))) return 1;
    return 0;
}

int CombineGenerationPlain(ImplicantList& list) {
    ImplicantList* next = new (std::nothrow) ImplicantList;
    if (next == nullptr) return 0;
    list.next = next;
    for (int32_t j = 0; j < list.count; ++j) {
        for (int32_t k = j + 1; k < list.count; ++k) {
            if (!IsAdjacent(list.TermAt(j), list.TermAt(k))) continue;
            Implicant* t = Merge(list.TermAt(j), list.TermAt(k));
            if (t == nullptr) return 0;
            if (HoldsSameTerm(*next, t)) {
                delete t;
                continue;
            }
            if (!AppendMerge(*next, t)) return 0;
        }
    }
    return 1;
}

void ReduceChainPlain(ImplicantList& first) {
    for (ImplicantList* g = &first; HasAdjacentPairPlain(*g); g = g->next)
        if (!CombineGenerationPlain(*g)) return;
}

namespace {

// The shape of a list's cubes for the index: every term of a generation has
// the same variables and the same number of them gone. False for an empty
// list.
bool ShapeOf(const ImplicantList& list, int32_t* varCount, int32_t* eliminated) {
    if (list.count == 0) return false;
    const Implicant* t = list.TermAt(0);
    *varCount = t->bits.bitCount;
    *eliminated = *varCount - __builtin_popcount(CubeMask(t));
    return true;
}

bool ResetFor(CubeIndex& index, const ImplicantList& list, int32_t count, int32_t moreEliminated) {
    int32_t varCount = 0, eliminated = 0;
    if (!ShapeOf(list, &varCount, &eliminated)) return index.Reset(count);
    return index.Reset(count, varCount, eliminated + moreEliminated);
}

}  // namespace

bool IndexGeneration(const ImplicantList& list, CubeIndex& index) {
    if (!ResetFor(index, list, list.count, 0)) return false;
    uint64_t key = 0;
    for (int32_t j = 0; j < list.count; ++j) {
        if (!CubeIndex::KeyOf(list.TermAt(j), &key)) return false;
        if (list.TermAt(j)->bits.bitCount != list.TermAt(0)->bits.bitCount) return false;
        if (!index.Add(key)) return false;
    }
    return true;
}

namespace {

// The positions after j of the terms adjacent to term j, ascending: the
// cubes that differ from it in exactly one present variable, each with the
// bit of that variable.
int32_t PartnersAfter(const CubeIndex& index, int32_t j, int32_t partners[32], uint32_t variables[32]) {
    int32_t adjacent[32];
    uint32_t differing[32];
    int32_t count = index.FindAdjacent(j, adjacent, differing);
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t k = adjacent[i];
        if (k <= j) continue;
        int32_t at = found++;
        while (at > 0 && partners[at - 1] > k) {
            partners[at] = partners[at - 1];
            variables[at] = variables[at - 1];
            --at;
        }
        partners[at] = k;
        variables[at] = differing[i];
    }
    return found;
}

// The partners of a long list's terms (PartnersAfter), found a block of
// terms at a time by helper threads while the terms of the block before are
// merged: finding them reads nothing but the list's index, which stays as
// it is while the list is combined. Two blocks' worth of storage, allocated
// by Make; without it, or without threads, the partners are found where
// they are needed, with the same result.
class PartnerBlocks {
public:
    // Blocks of this many terms: enough work to share out among the
    // helpers, little enough storage for two of them.
    static constexpr int32_t kBlockTerms = 16384;
    // The shortest list worth it: below it, starting threads costs more
    // than they save.
    static constexpr int32_t kFewestTerms = 2 * kBlockTerms;

    // Room for the partners of count terms of which at most present
    // variables each are present, found in index. False when the list is
    // short or the storage cannot be had.
    bool Make(const CubeIndex& index, int32_t count, int32_t present) {
        if (count < kFewestTerms || present <= 0 || present > 32) return false;
        index_ = &index;
        count_ = count;
        stride_ = present;
        for (Block& b : blocks_) {
            b.found = NewArray<uint8_t>(kBlockTerms);
            b.partners = NewArray<int32_t>(static_cast<int64_t>(kBlockTerms) * stride_);
            b.variables = NewArray<uint32_t>(static_cast<int64_t>(kBlockTerms) * stride_);
            if (!b.found || !b.partners || !b.variables) return false;
        }
        made_ = true;
        return true;
    }
    bool Made() const { return made_; }

    // The partners of term j, as PartnersAfter gives them. Terms are asked
    // for in list order.
    int32_t Of(int32_t j, const int32_t** partners, const uint32_t** variables) {
        int32_t block = j / kBlockTerms;
        if (block != current_) Advance(block);
        const Block& b = blocks_[block % 2];
        size_t at = static_cast<size_t>(j - block * kBlockTerms);
        *partners = b.partners.get() + at * static_cast<size_t>(stride_);
        *variables = b.variables.get() + at * static_cast<size_t>(stride_);
        return b.found[at];
    }

private:
    struct Block {
        std::unique_ptr<uint8_t[]> found;
        std::unique_ptr<int32_t[]> partners;
        std::unique_ptr<uint32_t[]> variables;
        int32_t first = 0;
        std::atomic<int64_t> next{0};  // the next term to take; wide enough not to wrap
        int32_t end = 0;
        PartnerBlocks* owner = nullptr;
    };

    // Waits for block's partners (found ahead, or found now), and has the
    // helpers find the next block's meanwhile.
    void Advance(int32_t block) {
        crew_.Join();
        if (block != current_ + 1) Start(block);
        crew_.Join();
        current_ = block;
        if ((block + 1) * static_cast<int64_t>(kBlockTerms) < count_) Start(block + 1);
    }
    void Start(int32_t block) {
        Block& b = blocks_[block % 2];
        b.first = block * kBlockTerms;
        b.end = count_ - b.first < kBlockTerms ? count_ : b.first + kBlockTerms;
        b.next.store(b.first, std::memory_order_relaxed);
        b.owner = this;
        crew_.Start(kListingHelpers, &PartnerBlocks::Find, &b);
    }
    static void Find(void* block) {
        Block& b = *static_cast<Block*>(block);
        constexpr int32_t kTermsPerTake = 1024;
        int32_t partners[32];
        uint32_t variables[32];
        for (;;) {
            int64_t taken = b.next.fetch_add(kTermsPerTake, std::memory_order_relaxed);
            if (taken >= b.end) return;
            int32_t first = static_cast<int32_t>(taken);
            int32_t end = b.end - first < kTermsPerTake ? b.end : first + kTermsPerTake;
            for (int32_t j = first; j < end; ++j) {
                int32_t found = PartnersAfter(*b.owner->index_, j, partners, variables);
                size_t at = static_cast<size_t>(j - b.first);
                int32_t stride = b.owner->stride_;
                if (found > stride) found = stride;  // never: a partner differs in a present variable
                b.found[at] = static_cast<uint8_t>(found);
                for (int32_t p = 0; p < found; ++p) {
                    b.partners[at * static_cast<size_t>(stride) + static_cast<size_t>(p)] = partners[p];
                    b.variables[at * static_cast<size_t>(stride) + static_cast<size_t>(p)] = variables[p];
                }
            }
        }
    }

    const CubeIndex* index_ = nullptr;
    int32_t count_ = 0;
    int32_t stride_ = 0;
    bool made_ = false;
    int32_t current_ = -2;  // the block whose partners are at hand
    Block blocks_[2];
    Crew crew_;  // joined before the blocks go
};

// The cube of the merge of a cube with its neighbour in variable: that
// variable goes.
uint64_t MergedKey(uint64_t key, uint32_t variable) {
    return key & ~((static_cast<uint64_t>(variable) << 32) | variable);
}

}  // namespace

int HasAdjacentPair(const ImplicantList& list, const CubeIndex* indexOrNull) {
    if (indexOrNull == nullptr) return HasAdjacentPairPlain(list);
    int32_t partners[32];
    uint32_t variables[32];
    for (int32_t j = 0; j < list.count; ++j)
        if (PartnersAfter(*indexOrNull, j, partners, variables) > 0) return 1;
    return 0;
}

int CombineGeneration(ImplicantList& list, const CubeIndex* indexOrNull, CubeIndex* nextIndex) {
    if (indexOrNull == nullptr) return CombineGenerationPlain(list);
    const CubeIndex& index = *indexOrNull;
    ImplicantList* next = new (std::nothrow) ImplicantList;
    if (next == nullptr) return 0;
    list.next = next;
    // The merged cubes are indexed as they are appended. Should that index
    // be missing or stop growing, duplicates are found by comparing with
    // every term of the next list, as the plain way does, while it is short.
    CubeIndex local;
    CubeIndex& merged = nextIndex != nullptr ? *nextIndex : local;
    bool indexed = ResetFor(merged, list, list.count, 1);
    // The later parents of discarded merges are marked here and their terms
    // after the pass, in list order, rather than read at random; without
    // room for these marks the terms are marked at once.
    std::unique_ptr<uint8_t[]> marks = NewArray<uint8_t>(list.count);
    // A long list's partners are found ahead by helper threads.
    PartnerBlocks ahead;
    int32_t varCount = 0, eliminated = 0;
    if (ShapeOf(list, &varCount, &eliminated)) ahead.Make(index, list.count, varCount - eliminated);
    auto mergeAll = [&]() -> bool {
        int32_t foundHere[32];
        uint32_t variablesHere[32];
        uint64_t mergedKeys[32], places[32];
        for (int32_t j = 0; j < list.count; ++j) {
            const int32_t* partners = foundHere;
            const uint32_t* variables = variablesHere;
            int32_t found = ahead.Made() ? ahead.Of(j, &partners, &variables)
                                         : PartnersAfter(index, j, foundHere, variablesHere);
            uint64_t key = index.KeyAt(j);
            bool byShape = merged.ByShape();
            for (int32_t p = 0; p < found; ++p) {
                mergedKeys[p] = MergedKey(key, variables[p]);
                if (indexed) {
                    places[p] = merged.Locate(mergedKeys[p]);
                    merged.PrefetchPlace(places[p]);
                }
            }
            Implicant* a = list.TermAt(j);
            for (int32_t p = 0; p < found; ++p) {
                // A place is good while the index keeps its layout.
                if (indexed && merged.ByShape() != byShape) places[p] = merged.Locate(mergedKeys[p]);
                if (indexed && merged.Find(mergedKeys[p], places[p]) >= 0) {
                    // The same cube is already in the next list: the merge
                    // would be discarded, but it still marks both parents.
                    a->combined = 1;
                    if (marks)
                        marks[partners[p]] = 1;
                    else
                        list.TermAt(partners[p])->combined = 1;
                    continue;
                }
                if (!indexed && next->count > kPlainListLimit) return false;
                Implicant* t = MergeIntoCube(a, list.TermAt(partners[p]), static_cast<uint32_t>(mergedKeys[p]),
                                             static_cast<uint32_t>(mergedKeys[p] >> 32));
                if (t == nullptr) return false;
                if (!indexed && HoldsSameTerm(*next, t)) {
                    delete t;
                    continue;
                }
                if (!AppendMerge(*next, t)) return false;
                if (indexed && !merged.Add(mergedKeys[p], places[p])) indexed = false;
            }
        }
        return true;
    };
    bool done = mergeAll();
    if (marks)
        for (int32_t j = 0; j < list.count; ++j)
            if (marks[j]) list.TermAt(j)->combined = 1;
    if (!done) return 0;
    if (!indexed) merged.Clear();
    return 1;
}

int ReduceChain(ImplicantList& first, GenerationObserver* observer) {
    // One index of each generation serves both the search for a pair and
    // the combining, and the index of the merged cubes that the combining
    // builds is the next generation's. Without an index both steps take the
    // plain way, if the list is short enough for it.
    CubeIndex index, nextIndex;
    bool indexed = IndexGeneration(first, index);
    for (ImplicantList* g = &first;; g = g->next) {
        if (!indexed) indexed = IndexGeneration(*g, index);
        const CubeIndex* indexOrNull = indexed ? &index : nullptr;
        if (indexOrNull == nullptr && g->count > kPlainListLimit) return 0;
        if (!HasAdjacentPair(*g, indexOrNull)) return 1;
        if (!CombineGeneration(*g, indexOrNull, &nextIndex)) return 0;
        if (observer != nullptr) observer->Combined(*g);
        // The index of this generation becomes the next one's storage.
        index.Swap(nextIndex);
        indexed = g->next != nullptr && index.Count() == g->next->count;
    }
}

void ReleaseChain(ImplicantList& first) {
    for (int32_t i = 0; i < first.count; ++i) delete first.TermAt(i);
    first.Reset();
    // Release the following lists one after another rather than by
    // recursion, so a long chain needs no deep stack.
    ImplicantList* g = first.next;
    first.next = nullptr;
    while (g != nullptr) {
        for (int32_t i = 0; i < g->count; ++i) delete g->TermAt(i);
        g->Reset();
        ImplicantList* after = g->next;
        g->next = nullptr;
        delete g;
        g = after;
    }
}
