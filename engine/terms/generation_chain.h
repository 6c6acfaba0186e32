#ifndef TARVOLIN_ENGINE_TERMS_GENERATION_CHAIN_H
#define TARVOLIN_ENGINE_TERMS_GENERATION_CHAIN_H

// engine/terms/: the entered function, the terms of the tabular method with
// the arena that holds them, and the chain of generations they make, with
// the cube index that finds a term's partners and duplicates. It includes
// containers/ and platform/ only: it knows nothing of text, of the chart or
// of the covering problem. Data flows down from here: whoever drives the
// reduction makes the arena, steps the chain (ChainReducer) and hands each
// finished generation on.

#include <cstdint>

#include "containers/pointer_array.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/cube_index.h"
#include "engine/terms/implicant.h"
#include "engine/terms/term_arena.h"

// One generation of terms, in the order they were appended, linked to the
// next generation. Each list owns its terms and the next list; generation 0
// is owned by its creator, who hands it the arena of the chain when making
// it: every list of the chain makes and frees its terms there, and the
// arena outlives the chain. Destruction releases the whole chain.
class ImplicantList : public PointerArray {
public:
    ImplicantList* next = nullptr;  // owned; null for the last generation

    explicit ImplicantList(TermArena& arena) : arena_(arena) {}
    ~ImplicantList();

    Implicant* TermAt(int32_t i) const { return static_cast<Implicant*>(items[i]); }
    // The arena of the chain's terms.
    TermArena& Arena() const { return arena_; }

private:
    TermArena& arena_;
};

// Fills an empty list with one term for every state whose output is 1 or
// don't-care, in ascending state order, made in the list's arena. Returns
// 1, or 0 when a term could not be allocated, created or appended; the list
// is then released (empty).
int BuildGenerationZero(ImplicantList& list, const BoolFunction& f);

class WorkerPool;

// Indexes the cubes of the list's terms for the two steps below. Returns
// false when a term does not fit the index or its storage is missing; the
// steps then take the plain way.
bool IndexGeneration(const ImplicantList& list, CubeIndex& index);

// The two steps of the reduction. indexOrNull holds the cubes of list (made
// by IndexGeneration), or is null: then every pair is tested and every merge
// compared with the next list, as in the plain steps below. With an index,
// the merged cubes are indexed too; should that storage run short, the
// duplicates are found by comparing with the next list only while it holds
// at most kPlainListLimit terms, and past that the step fails.

// 1 when some pair of terms of the list is adjacent, else 0.
int HasAdjacentPair(const ImplicantList& list, const CubeIndex* indexOrNull);
// Creates list.next and fills it with the distinct merges of all adjacent
// pairs (j, k), j < k, in pair order, each cube at its first occurrence, made
// in the list's arena; both parents of every merge are marked combined.
// Returns 1, or 0 on an allocation failure (the merges made so far stay in
// list.next; list.next stays null when the list itself could not be
// allocated).
// When nextIndex is given, it is left holding the cubes of list.next in list
// order, or nothing when its storage ran short.
// A long list's partners are found ahead by workers of the pool, when
// one is given. With an index, a next list that would pass mostTerms terms
// stops there, as a shortage does.
int CombineGeneration(ImplicantList& list, const CubeIndex* indexOrNull, CubeIndex* nextIndex = nullptr,
                      WorkerPool* workers = nullptr, int32_t mostTerms = INT32_MAX);

// The longest list for which a shortage of index storage falls back to the
// plain way (every pair tested, every merge compared with the next list):
// its cost grows with the square of the length, and at this length it stays
// well under a second.
constexpr int32_t kPlainListLimit = 2048;

// The reduction of a chain, a generation at a time, for a driver that hands
// each finished generation on as it comes:
//
//     TermArena arena;
//     ImplicantList first(arena);
//     if (!BuildGenerationZero(first, f)) ...
//     arena.PrefaultWith(workers);  // the workers bring in the arena's pages
//     ChainReducer reducer(first, workers);
//     while (reducer.Step() == ChainReducer::kCombined) listing.Add(reducer.Combined());
//     arena.FinishPrefault();       // before the workers or the arena go
//
// Each step makes the next generation from the last one, its terms in the
// chain's arena. The workers (not owned; null for none, and outliving the
// reducer) find a long generation's partners ahead; whether they also bring
// in the arena's pages is its owner's choice. A chain that would pass
// termLimit terms stops there as a shortage does (kShort).
class ChainReducer {
public:
    enum Result {
        kCombined,  // a generation was combined: Combined() is final
        kComplete,  // the last generation has no adjacent pair: the chain is whole
        kShort,     // storage ran short: the chain ends with the generation being built
    };

    // No limit on the chain's terms but storage.
    static constexpr int64_t kNoTermLimit = INT64_MAX;

    ChainReducer(ImplicantList& first, WorkerPool* workers, int64_t termLimit = kNoTermLimit);
    ChainReducer(const ChainReducer&) = delete;
    ChainReducer& operator=(const ChainReducer&) = delete;

    // Makes the next generation. After kComplete or kShort every further
    // step returns the same.
    Result Step();
    // The generation the last step combined: its terms and their marks are
    // final (the next one, just made, is not).
    const ImplicantList& Combined() const { return *combined_; }

private:
    // The most terms the next generation may take within the limit.
    int32_t MostNextTerms() const;

    ImplicantList* g_;                     // the generation to combine next; null once done
    const ImplicantList* combined_ = nullptr;
    Result done_ = kCombined;              // how it ended: kComplete or kShort once g_ is null
    WorkerPool* workers_;
    int64_t termLimit_;
    int64_t terms_;                        // in the generations made so far
    CubeIndex index_;                      // the cubes of g_
    CubeIndex nextIndex_;                  // storage for the next generation's
    bool indexed_ = false;                 // whether index_ holds g_'s cubes
};

// Grows the chain from generation 0 until a generation has no adjacent pair
// or storage runs short, as ChainReducer does. Returns 1 when the chain is
// complete, 0 when a shortage stopped it: a combining step failed, or a
// generation could not be indexed and is too long for the plain way (more
// than kPlainListLimit terms).
int ReduceChain(ImplicantList& first, WorkerPool* workers = nullptr);

// The same three operations done as plainly as they are defined: every pair
// tested, every merge compared with every term of the next list. They are the
// reference for the ones above and produce the identical chain.
int HasAdjacentPairPlain(const ImplicantList& list);
int CombineGenerationPlain(ImplicantList& list);
void ReduceChainPlain(ImplicantList& first);

// Frees every term (through the chain's arena) and every following list,
// leaving the first list empty.
void ReleaseChain(ImplicantList& first);

#endif
