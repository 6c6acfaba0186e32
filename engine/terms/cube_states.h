#ifndef TARVOLIN_ENGINE_TERMS_CUBE_STATES_H
#define TARVOLIN_ENGINE_TERMS_CUBE_STATES_H

#include <cstdint>

// Calls visit(s) for every state of a cube over the given inputs (at most
// 32), in ascending order: the inputs present are mask's bits (bit v for
// variable v), their values bits' (which has no bit outside mask), and each
// of the other inputs takes both values, 2^(inputs - present) states in all.
template <typename Visit>
void ForEachStateOf(uint32_t bits, uint32_t mask, int32_t inputs, Visit&& visit) {
    uint32_t all = inputs >= 32 ? ~0u : (1u << inputs) - 1u;
    uint32_t free = ~mask & all;
    // The subsets of the free inputs, ascending: (sub - free) & free is
    // sub plus one counted in the free bits alone, the carry running
    // through the bits between them.
    uint32_t sub = 0;
    do {
        visit(bits | sub);
        sub = (sub - free) & free;
    } while (sub != 0);
}

#endif
