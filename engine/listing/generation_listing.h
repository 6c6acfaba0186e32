#ifndef TARVOLIN_ENGINE_LISTING_GENERATION_LISTING_H
#define TARVOLIN_ENGINE_LISTING_GENERATION_LISTING_H

// engine/listing/: the text of the minimiser's listings, byte for byte: the
// fixed texts (output_texts.h), the one decimal writer and the one sink
// interface, the two texts of a term and the listing line, the text writer
// with its background writer, the generation listing written at once
// (this file) or while its chain grows (growing_listing.h), and the chart
// block (chart_listing.h). It may include containers/, platform/,
// engine/terms/ and engine/chart/; nothing of the console.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"

// Writes the generation listing of the whole chain: for each generation,
// starting with generation 0, the block separator and one line per term in
// list order: its covered-states text, "\t-\t[", its pattern, and "] (*)\n"
// when it was merged or "]\n" when it was not.
//
// The texts of a generation are copied from those of an earlier one kept
// for the purpose (engine/listing/covered_states.h). The kept texts (of at
// most two generations at a time) take at most kKeptTextShare bytes per
// term of the chain, or kKeptTextFloor for a small chain, and the lists of
// which kept texts make up each later term's text at most half that again;
// when that storage cannot be had, the terms are walked, and the text is
// the same either way. Big generations of a text written in the background
// are made with workers of the pool, when one is given.
void PrintGenerations(const ImplicantList& first, TextWriter& out, WorkerPool* pool = nullptr);
void PrintGenerations(const ImplicantList& first, FILE* out);
// The same with the storage for kept texts given in bytes.
void PrintGenerationsKeeping(const ImplicantList& first, size_t keptBytes, TextWriter& out,
                             WorkerPool* pool = nullptr);

// The same with every term walked down to generation 0: the reference.
void PrintGenerationsPlain(const ImplicantList& first, TextWriter& out);

// The storage for kept texts: about a quarter of what the chain itself
// takes per term, so that a run's peak grows by less than half.
constexpr size_t kKeptTextShare = 24;
constexpr size_t kKeptTextFloor = size_t(24) << 20;

// The budget for kept texts of a chain of that many terms, and the terms of
// a chain.
size_t KeptBudget(int64_t terms);
int64_t ChainTerms(const ImplicantList& first);

#endif
