#include "engine/terms/term_arena.h"

#include <new>

namespace {

FixedPool::Source SourceOf(TermArena::Heap heap) {
    return heap == TermArena::kPooled ? FixedPool::kBlocks : FixedPool::kPlainHeap;
}

}  // namespace

TermArena::TermArena(Heap heap)
    : terms_(sizeof(Implicant), SourceOf(heap)), words_(kCellWords * sizeof(uint32_t), SourceOf(heap)) {}

Implicant* TermArena::NewTerm(int32_t n) {
    void* cell = terms_.Allocate();
    if (cell == nullptr) return nullptr;
    Implicant* t = new (cell) Implicant;
    if (!t->bits.CreateIn(words_, n) || !t->mask.CreateIn(words_, n)) {
        FreeTerm(t);
        return nullptr;
    }
    return t;
}

void TermArena::FreeTerm(Implicant* t) {
    if (t == nullptr) return;
    t->bits.DestroyIn(words_);
    t->mask.DestroyIn(words_);
    t->~Implicant();
    terms_.Release(t);
}

void TermArena::PrefaultWith(WorkerPool* workers) {
    terms_.PrefaultWith(workers);
    words_.PrefaultWith(workers);
}

void TermArena::FinishPrefault() {
    terms_.FinishPrefault();
    words_.FinishPrefault();
}
