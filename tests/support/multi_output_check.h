#ifndef TARVOLIN_TESTS_SUPPORT_MULTI_OUTPUT_CHECK_H
#define TARVOLIN_TESTS_SUPPORT_MULTI_OUTPUT_CHECK_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/multi_output/multi_output_cover.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/cube_states.h"

// What is wrong with a cover of outputCount functions of the same inputs:
// the first output and state whose cared value the cover does not give
// (the sum of the products that serve the output), or an empty text when
// every cared output of every state is right. The states of each product
// are marked for the outputs it serves, then compared.
inline std::string CoverMismatch(const BoolFunction* outputs, int32_t outputCount, const MultiOutputCover& cover) {
    if (outputCount == 0) return cover.ProductCount() == 0 ? "" : "products for no output";
    uint32_t states = static_cast<uint32_t>(outputs[0].stateCount);
    std::vector<uint8_t> covered(states);
    for (int32_t k = 0; k < outputCount; ++k) {
        std::fill(covered.begin(), covered.end(), 0);
        for (int32_t p = 0; p < cover.ProductCount(); ++p) {
            if (!cover.Serves(p, k)) continue;
            ForEachStateOf(cover.Bits(p), cover.Mask(p), outputs[0].varCount, [&](uint32_t s) { covered[s] = 1; });
        }
        const BoolFunction& f = outputs[k];
        for (uint32_t s = 0; s < states; ++s) {
            int32_t state = static_cast<int32_t>(s);
            if (f.careMask.Get(state) == 1 && covered[s] != f.values.Get(state))
                return "output " + std::to_string(k) + " state " + std::to_string(s) + " gives " +
                       std::to_string(covered[s]);
        }
    }
    return "";
}

#endif
