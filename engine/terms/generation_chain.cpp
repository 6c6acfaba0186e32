#include "engine/terms/generation_chain.h"

#include <memory>
#include <new>

#include "containers/new_array.h"
#include "engine/terms/cube_index.h"
#include "engine/terms/partner_blocks.h"

ImplicantList::~ImplicantList() { ReleaseChain(*this); }

int BuildGenerationZero(ImplicantList& list, const BoolFunction& f) {
    TermArena& arena = list.Arena();
    for (int32_t s = 0; s < f.stateCount; ++s) {
        if (f.values.Get(s) == 0 && f.careMask.Get(s) == 1) continue;
        Implicant* t = arena.NewTerm(f.varCount);
        if (t == nullptr) {
            ReleaseChain(list);
            return 0;
        }
        t->SetState(s);
        t->index = list.count;
        if (!list.Append(t)) {
            arena.FreeTerm(t);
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
        list.Arena().FreeTerm(t);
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
    TermArena& arena = list.Arena();
    ImplicantList* next = new (std::nothrow) ImplicantList(arena);
    if (next == nullptr) return 0;
    list.next = next;
    for (int32_t j = 0; j < list.count; ++j) {
        for (int32_t k = j + 1; k < list.count; ++k) {
            if (!IsAdjacent(list.TermAt(j), list.TermAt(k))) continue;
            Implicant* t = Merge(list.TermAt(j), list.TermAt(k), arena);
            if (t == nullptr) return 0;
            if (HoldsSameTerm(*next, t)) {
                arena.FreeTerm(t);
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

// The cube of the merge of a cube with its neighbour in variable: that
// variable goes.
uint64_t MergedKey(uint64_t key, uint32_t variable) {
    return key & ~((static_cast<uint64_t>(variable) << 32) | variable);
}

// One combining step of an indexed list, in three named steps: the partners
// of each term are found (ahead, by workers, for a long list), each pair's
// merged cube is located in the index of the next list and merged unless
// it is there already, and the later parents of the merges found there are
// marked at the end, in list order.
class Combiner {
public:
    Combiner(ImplicantList& list, const CubeIndex& index, CubeIndex& merged, ImplicantList& next, int32_t mostTerms)
        : list_(list), index_(index), merged_(merged), next_(next), mostTerms_(mostTerms) {}

    // Makes the next list; false on a shortage (the merges made so far
    // stay in it).
    bool Run(WorkerPool* workers);

private:
    // Merges term j with its found partners.
    bool MergeTerm(int32_t j, int32_t found, const int32_t* partners, const uint32_t* variables);
    // The pair of term a and its partner, whose merged cube is key at place:
    // a duplicate only marks both parents, a new cube is merged, appended
    // and indexed. False on a shortage.
    bool MergePair(Implicant* a, int32_t partner, uint64_t key, uint64_t place, bool byShape);
    // The marks of the later parents of merges that were duplicates.
    void MarkLaterParents();

    ImplicantList& list_;
    const CubeIndex& index_;
    CubeIndex& merged_;
    ImplicantList& next_;
    int32_t mostTerms_;  // the most terms next_ may take
    // Whether merged_ holds the cubes of next_: should it stop growing,
    // duplicates are found by comparing with every term of next_, as the
    // plain way does, while it is short.
    bool indexed_ = false;
    // The later parents of discarded merges, marked here and in their terms
    // after the pass, in list order, rather than read at random; without
    // room for these marks the terms are marked at once.
    std::unique_ptr<uint8_t[]> marks_;
};

bool Combiner::Run(WorkerPool* workers) {
    indexed_ = ResetFor(merged_, list_, list_.count, 1);
    marks_ = NewArray<uint8_t>(list_.count);
    PartnerBlocks ahead;
    int32_t varCount = 0, eliminated = 0;
    bool byBlocks = ShapeOf(list_, &varCount, &eliminated) &&
                    ahead.Make(index_, list_.count, varCount - eliminated, workers);
    bool done = true;
    int32_t partnersHere[32];
    uint32_t variablesHere[32];
    for (int32_t j = 0; j < list_.count && done; ++j) {
        const int32_t* partners = partnersHere;
        const uint32_t* variables = variablesHere;
        int32_t found = byBlocks ? ahead.Of(j, &partners, &variables)
                                 : PartnersAfter(index_, j, partnersHere, variablesHere);
        done = MergeTerm(j, found, partners, variables);
    }
    ahead.Finish();
    MarkLaterParents();
    if (!done) return false;
    if (!indexed_) merged_.Clear();
    return true;
}

bool Combiner::MergeTerm(int32_t j, int32_t found, const int32_t* partners, const uint32_t* variables) {
    // The places of all merged cubes are asked for first, so that the
    // misses overlap; a place is good while the index keeps its layout.
    uint64_t key = index_.KeyAt(j), keys[32], places[32];
    bool byShape = merged_.ByShape();
    for (int32_t p = 0; p < found; ++p) {
        keys[p] = MergedKey(key, variables[p]);
        places[p] = 0;
        if (!indexed_) continue;
        places[p] = merged_.Locate(keys[p]);
        merged_.PrefetchPlace(places[p]);
    }
    Implicant* a = list_.TermAt(j);
    for (int32_t p = 0; p < found; ++p)
        if (!MergePair(a, partners[p], keys[p], places[p], byShape)) return false;
    return true;
}

bool Combiner::MergePair(Implicant* a, int32_t partner, uint64_t key, uint64_t place, bool byShape) {
    if (indexed_ && merged_.ByShape() != byShape) place = merged_.Locate(key);
    if (indexed_ && merged_.Find(key, place) >= 0) {
        // The same cube is already in the next list: the merge would be
        // discarded, but it still marks both parents.
        a->combined = 1;
        if (marks_)
            marks_[partner] = 1;
        else
            list_.TermAt(partner)->combined = 1;
        return true;
    }
    if (!indexed_ && next_.count > kPlainListLimit) return false;
    if (next_.count >= mostTerms_) return false;
    Implicant* t = MergeIntoCube(a, list_.TermAt(partner), static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32),
                                 next_.Arena());
    if (t == nullptr) return false;
    if (!indexed_ && HoldsSameTerm(next_, t)) {
        next_.Arena().FreeTerm(t);
        return true;
    }
    if (!AppendMerge(next_, t)) return false;
    if (indexed_ && !merged_.Add(key, place)) indexed_ = false;
    return true;
}

void Combiner::MarkLaterParents() {
    if (!marks_) return;
    for (int32_t j = 0; j < list_.count; ++j)
        if (marks_[j]) list_.TermAt(j)->combined = 1;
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

int HasAdjacentPair(const ImplicantList& list, const CubeIndex* indexOrNull) {
    if (indexOrNull == nullptr) return HasAdjacentPairPlain(list);
    int32_t partners[32];
    uint32_t variables[32];
    for (int32_t j = 0; j < list.count; ++j)
        if (PartnersAfter(*indexOrNull, j, partners, variables) > 0) return 1;
    return 0;
}

int CombineGeneration(ImplicantList& list, const CubeIndex* indexOrNull, CubeIndex* nextIndex, WorkerPool* workers,
                      int32_t mostTerms) {
    if (indexOrNull == nullptr) return CombineGenerationPlain(list);
    ImplicantList* next = new (std::nothrow) ImplicantList(list.Arena());
    if (next == nullptr) return 0;
    list.next = next;
    CubeIndex local;
    Combiner combiner(list, *indexOrNull, nextIndex != nullptr ? *nextIndex : local, *next, mostTerms);
    return combiner.Run(workers) ? 1 : 0;
}

ChainReducer::ChainReducer(ImplicantList& first, WorkerPool* workers, int64_t termLimit)
    : g_(&first), workers_(workers), termLimit_(termLimit), terms_(first.count) {
    indexed_ = IndexGeneration(first, index_);
}

ChainReducer::Result ChainReducer::Step() {
    if (g_ == nullptr) return done_;
    // One index of each generation serves both the search for a pair and
    // the combining, and the index of the merged cubes that the combining
    // builds is the next generation's. Without an index both steps take
    // the plain way, if the list is short enough for it.
    if (!indexed_) indexed_ = IndexGeneration(*g_, index_);
    const CubeIndex* indexOrNull = indexed_ ? &index_ : nullptr;
    if (indexOrNull == nullptr && g_->count > kPlainListLimit) done_ = kShort;
    else if (!HasAdjacentPair(*g_, indexOrNull)) done_ = kComplete;
    else if (terms_ >= termLimit_ ||
             !CombineGeneration(*g_, indexOrNull, &nextIndex_, workers_, MostNextTerms()))
        done_ = kShort;
    if (done_ != kCombined) {
        g_ = nullptr;
        return done_;
    }
    combined_ = g_;
    g_ = g_->next;
    terms_ += g_->count;
    // The index of the generation combined becomes the next one's storage.
    index_.Swap(nextIndex_);
    indexed_ = index_.Count() == g_->count;
    return kCombined;
}

int32_t ChainReducer::MostNextTerms() const {
    int64_t room = termLimit_ - terms_;
    return room > INT32_MAX ? INT32_MAX : static_cast<int32_t>(room);
}

int ReduceChain(ImplicantList& first, WorkerPool* workers) {
    ChainReducer reducer(first, workers);
    ChainReducer::Result result;
    while ((result = reducer.Step()) == ChainReducer::kCombined) {
    }
    return result == ChainReducer::kComplete ? 1 : 0;
}

void ReleaseChain(ImplicantList& first) {
    TermArena& arena = first.Arena();
    for (int32_t i = 0; i < first.count; ++i) arena.FreeTerm(first.TermAt(i));
    first.Reset();
    // Release the following lists one after another rather than by
    // recursion, so a long chain needs no deep stack.
    ImplicantList* g = first.next;
    first.next = nullptr;
    while (g != nullptr) {
        for (int32_t i = 0; i < g->count; ++i) arena.FreeTerm(g->TermAt(i));
        g->Reset();
        ImplicantList* after = g->next;
        g->next = nullptr;
        delete g;
        g = after;
    }
}
