/*
 * Holds one workload at a time, built as far as the stage asked for: function, chain, chart, then
 * cover. Hold first drops what lies beyond that stage, then MakeUpTo adds the missing stages in
 * order, each made from the one before. Chosen covers outlive Release, so coming back to a
 * workload rebuilds its chain and chart but does not repeat the search.
 */
#include "bench/held_workload.h"

#include <new>

#include "bench/engine_steps.h"
#include "tests/support/test_functions.h"

bool HeldWorkload::Hold(const Workload& w, Stage stage) {
    // Workloads are told apart by address, so one must stay in place and unchanged while this
    // object is in use.
    if (workload_ != &w) {
        Release();
        MakeFunction(function_, w.vars, w.outputs);
        workload_ = &w;
        stage_ = kFunction;
    }
    // What lies beyond stage goes, the chart before the chain whose terms
    // it refers to; a chosen cover goes with its chart, collected anew.
    Stage keep = stage < stage_ ? stage : stage_;
    if (keep == kChart && stage_ == kCover) keep = kChain;
    if (keep < kChart) chart_.reset();
    if (keep < kChain) {
        chain_.reset();
        arena_.reset();
    }
    stage_ = keep;
    if (stage > stage_ && !MakeUpTo(stage)) {
        // A failed step leaves nothing held, so the next call starts again from the function.
        Release();
        return false;
    }
    return true;
}

bool HeldWorkload::MakeUpTo(Stage stage) {
    if (stage_ < kChain && stage >= kChain) {
        arena_.reset(new (std::nothrow) TermArena);
        if (!arena_) return false;
        chain_.reset(new (std::nothrow) ImplicantList(*arena_));
        if (!chain_ || !BuildChain(*chain_, function_, false)) return false;
        // The stage is raised only once its objects are complete.
        stage_ = kChain;
    }
    if (stage_ < kChart && stage >= kChart) {
        chart_.reset(new (std::nothrow) PrimeChart);
        if (!chart_ || !CollectChart(*chart_, *chain_, function_)) return false;
        stage_ = kChart;
    }
    if (stage_ < kCover && stage >= kCover) {
        if (!ChooseCover()) return false;
        stage_ = kCover;
    }
    return true;
}

bool HeldWorkload::ChooseCover() {
    PrimeChart& chart = *chart_;
    for (const ChosenCover& c : chosen_) {
        if (c.workload != workload_) continue;
        // Rows are matched by index, which relies on a rebuilt chart having the same rows in the
        // same order.
        for (int32_t k = 0; k < chart.count; ++k) chart.selection.Put(k, c.selection[k] ? 1 : 0);
        chart.truncated = c.truncated;
        chart.lowerBound = c.lowerBound;
        return true;
    }
    if (!SearchCover(chart)) return false;
    ChosenCover c{workload_, std::vector<bool>(static_cast<size_t>(chart.count)), chart.truncated, chart.lowerBound};
    for (int32_t k = 0; k < chart.count; ++k) c.selection[k] = chart.selection.Get(k) == 1;
    chosen_.push_back(c);
    return true;
}

void HeldWorkload::Release() {
    chart_.reset();
    chain_.reset();
    arena_.reset();
    if (workload_ != nullptr) ReleaseFunction(&function_);
    workload_ = nullptr;
    stage_ = kFunction;
}
