#ifndef TARVOLIN_ENGINE_TERMS_TERM_ARENA_H
#define TARVOLIN_ENGINE_TERMS_TERM_ARENA_H

#include <cstdint>

#include "containers/fixed_pool.h"
#include "engine/terms/implicant.h"

class WorkerPool;

// The storage of the terms of one minimisation: the cells of its Implicants
// and the words of their short bit arrays (those of terms of up to 64
// variables). Whoever minimises makes one, hands it to the first list of
// its chain (ImplicantList), through which the chain makes and frees its
// terms, and lets it go with the minimisation, after the chain and whatever
// refers to its terms (the prime chart). It is no one else's: two
// minimisations on two threads have an arena each.
//
// Where the records come from is chosen when it is made: kPooled, cells
// carved from large blocks that are freed when the arena goes (the form the
// program runs), or kPlainHeap, every record its own allocation of the heap,
// freed with its term, so that a test can fail any single allocation of a
// term and see what it leaves.
//
// The owner may have workers bring in the pages of the arena's new large
// blocks while its chain grows (PrefaultWith), and then finishes that in
// the same scope (FinishPrefault), before the workers or the arena go.
class TermArena {
public:
    enum Heap {
        kPooled,     // cells from blocks of the arena's own
        kPlainHeap,  // every record from the heap on its own
    };

    explicit TermArena(Heap heap = kPooled);
    // Frees the arena's blocks. Every term made in it has been freed
    // through it, and any prefault finished (FinishPrefault).
    ~TermArena() = default;
    TermArena(const TermArena&) = delete;
    TermArena& operator=(const TermArena&) = delete;

    // A new term over n variables: the fields of a default Implicant, and
    // both bit arrays created with n bits whose words hold no defined value
    // yet. Null when storage is short (nothing is then held for it).
    Implicant* NewTerm(int32_t n);
    // Destroys a term made by NewTerm, with its arrays; null is ignored.
    void FreeTerm(Implicant* t);

    Heap From() const { return terms_.From() == FixedPool::kBlocks ? kPooled : kPlainHeap; }
    // Terms made and not yet freed.
    long LiveTerms() const { return terms_.Live(); }

    // From now on the pages of each new large block are brought in by a
    // worker of workers (not owned; null for none) while the first records
    // are made in it.
    void PrefaultWith(WorkerPool* workers);
    // Waits until no worker is bringing in the arena's pages, and has them
    // brought in no more.
    void FinishPrefault();

private:
    // The longest bit array whose words are a cell of words_: two words,
    // those of a term of up to 64 variables. Two small heap blocks per term
    // would cost more than the term.
    static constexpr int32_t kCellWords = 2;

    FixedPool terms_;  // cells of Implicants
    FixedPool words_;  // cells of kCellWords words
};

#endif
