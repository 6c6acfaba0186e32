#include "engine/generation_chain.h"

#include <new>

#include "containers/new_array.h"
#include "engine/cube_index.h"
#include "engine/text_writer.h"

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
    auto mergeAll = [&]() -> bool {
        int32_t partners[32];
        uint32_t variables[32];
        uint64_t mergedKeys[32], places[32];
        for (int32_t j = 0; j < list.count; ++j) {
            int32_t found = PartnersAfter(index, j, partners, variables);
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
