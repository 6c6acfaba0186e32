#ifndef TARVOLIN_TESTS_SUPPORT_REFERENCE_TERMS_H
#define TARVOLIN_TESTS_SUPPORT_REFERENCE_TERMS_H

#include "engine/terms/implicant.h"

// The term operations done as plainly as they are defined, one variable at
// a time: the reference for the word-wise IsAdjacent, IsSameTerm and Merge.
int IsAdjacentBitwise(const Implicant* a, const Implicant* b);
int IsSameTermBitwise(const Implicant* a, const Implicant* b);
// Merges like Merge (a new term owned by the caller, or null when storage is
// short) but marks neither parent.
Implicant* MergeBitwise(const Implicant* a, const Implicant* b);

#endif
