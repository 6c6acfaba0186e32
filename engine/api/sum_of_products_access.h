#ifndef TARVOLIN_ENGINE_API_SUM_OF_PRODUCTS_ACCESS_H
#define TARVOLIN_ENGINE_API_SUM_OF_PRODUCTS_ACCESS_H

// engine/api/: the library's public entry points (include/tarvolin/), over
// the engine's rooms. It may include every room of engine/, containers/ and
// platform/; nothing includes it but the public headers' implementations.

#include "engine/whole_file/whole_file_cover.h"
#include "tarvolin/minimise.h"

namespace tarvolin {

// What a SumOfProducts holds: the engine's cover, of any width, whichever
// engine made it.
struct SumOfProducts::Storage {
    WholeFileCover cover;
};

// Fills a SumOfProducts for the minimisations.
class SumOfProductsAccess {
public:
    // Empties sum and gives it fresh storage whose cover the caller fills;
    // null when storage is short (sum is then empty).
    static WholeFileCover* Refill(SumOfProducts* sum);
    // Empties sum.
    static void Clear(SumOfProducts* sum);
};

}  // namespace tarvolin

#endif
