#ifndef TARVOLIN_TESTS_TEST_FUNCTIONS_H
#define TARVOLIN_TESTS_TEST_FUNCTIONS_H

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "engine/terms/bool_function.h"
#include "engine/terms/generation_chain.h"
#include "engine/listing/generation_listing.h"
#include "engine/chart/prime_chart.h"
#include "engine/listing/chart_listing.h"
#include "engine/listing/output_texts.h"

// Fills f from one character per state ('0', '1', 'x'), state 0 first.
void MakeFunction(BoolFunction& f, int32_t varCount, const std::string& outputs);
// Random outputs: each state 1 with probability ones, x with probability dontCares.
std::string RandomOutputs(std::mt19937& rng, int32_t varCount, double ones, double dontCares);
// The same from a fresh generator with the given seed.
std::string SeededRandomOutputs(uint32_t seed, int32_t varCount, double ones, double dontCares);
// Symmetric functions: 1 where the state's count of ones lies in low..high
// (such as 3 to 6 of 9 inputs), and bit `bit` of that count.
std::string CountRangeOutputs(int32_t varCount, int low, int high);
std::string CountBitOutputs(int32_t varCount, int bit);

// Everything written to the stream so far (it is rewound first).
std::string ReadBack(FILE* f);
// Captures what a listing writes.
std::string Capture(void (*print)(const void* what, FILE* out), const void* what);
std::string GenerationsText(const ImplicantList& first);
std::string ChartText(const PrimeChart& chart);

// The answer lines that enter a function through the dialog: its variable
// count, the default yes, one output per state, no table, and no further
// function.
std::string DialogInput(int32_t varCount, const std::string& outputs);

#endif
