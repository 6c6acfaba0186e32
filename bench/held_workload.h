#ifndef TARVOLIN_BENCH_HELD_WORKLOAD_H
#define TARVOLIN_BENCH_HELD_WORKLOAD_H

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/workloads.h"
#include "engine/chart/prime_chart.h"
#include "engine/terms/bool_function.h"
#include "engine/terms/generation_chain.h"

// What a benchmark measures on: the function of one workload and, when the
// benchmark asks for them, its chain and its chart, made outside any timing.
// A benchmark's function is called again for every repetition, so what was
// made is kept until a benchmark asks for another workload or for less of
// this one, and a chart's chosen cover is kept for the rest of the process
// (the search of one can take seconds). Owns all it holds; the destructor
// releases it.
class HeldWorkload {
public:
    enum Stage {
        kFunction,  // the function alone: no chain of it is alive
        kChain,     // and its chain, made the indexed way
        kChart,     // and its prime chart, every row selected
        kCover,     // and the chart's cover chosen by the search (once per workload)
    };

    HeldWorkload() = default;
    ~HeldWorkload() { Release(); }
    HeldWorkload(const HeldWorkload&) = delete;
    HeldWorkload& operator=(const HeldWorkload&) = delete;

    // Holds w up to stage and nothing beyond it, making what is missing.
    // Returns false when storage ran short; nothing is held then.
    bool Hold(const Workload& w, Stage stage);
    void Release();

    // What is held (valid after Hold returned true, up to its stage).
    BoolFunction& Function() { return function_; }
    ImplicantList& Chain() { return *chain_; }
    PrimeChart& Chart() { return *chart_; }

private:
    bool MakeUpTo(Stage stage);
    // Chooses the cover of the chart, or puts back the one chosen before.
    bool ChooseCover();

    // A cover chosen: the search's outcome as the chart holds it.
    struct ChosenCover {
        const Workload* workload;
        std::vector<bool> selection;
        int32_t truncated;
        int32_t lowerBound;
    };

    const Workload* workload_ = nullptr;  // null when nothing is held
    Stage stage_ = kFunction;
    BoolFunction function_;
    std::unique_ptr<TermArena> arena_;      // the chain's terms, from kChain on
    std::unique_ptr<ImplicantList> chain_;  // from kChain on
    std::unique_ptr<PrimeChart> chart_;     // from kChart on
    std::vector<ChosenCover> chosen_;       // the covers chosen so far, by workload
};

#endif
