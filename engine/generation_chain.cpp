#include "engine/generation_chain.h"

#include <new>

#include "engine/text_output.h"

const char kBlockSeparator[] = "\n----------------------------------------\n\n";

void PrintBlockSeparator(FILE* out) { WriteBytes(out, kBlockSeparator, sizeof kBlockSeparator - 1); }

ImplicantList::~ImplicantList() { ReleaseChain(*this); }

int BuildGenerationZero(ImplicantList& list, const BoolFunction& f) {
    for (int32_t s = 0; s < f.stateCount; ++s) {
        if (f.values.Get(s) == 0 && f.careMask.Get(s) == 1) continue;
        Implicant* t = new (std::nothrow) Implicant;
        if (t == nullptr) {
            ReleaseChain(list);
            return 0;
        }
        if (!t->MakeStateTerm(s, f.varCount) || !list.Append(t)) {
            delete t;
            ReleaseChain(list);
            return 0;
        }
    }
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
            bool duplicate = false;
            for (int32_t u = 0; u < next->count && !duplicate; ++u)
                duplicate = IsSameTerm(next->TermAt(u), t) != 0;
            if (duplicate) {
                delete t;
                continue;
            }
            if (next->count == next->capacity && !next->Grow(PointerArray::kGrowthStep)) {
                delete t;
                return 0;
            }
            next->Append(t);
        }
    }
    return 1;
}

void ReduceChainPlain(ImplicantList& first) {
    for (ImplicantList* g = &first; HasAdjacentPairPlain(*g); g = g->next)
        if (!CombineGenerationPlain(*g)) return;
}

int HasAdjacentPair(const ImplicantList& list) { return HasAdjacentPairPlain(list); }

int CombineGeneration(ImplicantList& list) { return CombineGenerationPlain(list); }

void ReduceChain(ImplicantList& first) {
    for (ImplicantList* g = &first; HasAdjacentPair(*g); g = g->next)
        if (!CombineGeneration(*g)) return;
}

void PrintGenerations(const ImplicantList& first, FILE* out) {
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) {
        PrintBlockSeparator(out);
        for (int32_t i = 0; i < g->count; ++i) {
            const Implicant* t = g->TermAt(i);
            PrintMinterms(t, out);
            WriteBytes(out, "\t-\t[", 4);
            PrintPattern(t, out);
            if (t->combined)
                WriteBytes(out, "] (*)\n", 6);
            else
                WriteBytes(out, "]\n", 2);
        }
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
