#include "console/minimise_and_report.h"

#include "console/function_table.h"
#include "console/report_file.h"
#include "engine/chart/prime_chart.h"
#include "engine/listing/chart_listing.h"
#include "engine/listing/growing_listing.h"
#include "engine/terms/generation_chain.h"

int MinimiseAndReport(Console& console, BoolFunction& f, WorkerPool* workers) {
    FILE* out = console.Out();
    // The minimisation's terms, freed with it.
    TermArena arena;
    ImplicantList list(arena);
    if (!BuildGenerationZero(list, f)) console.Fatal("chyba pri vytvareni vetve reseni\n");
    PrimeChart chart;

    ReportFile report;
    int reportOk = report.Open();
    FILE* file = report.Stream();
    if (file != nullptr) PrintFunctionTable(f, file);
    // The report and the console get the same listing, made once for both.
    // The chain is reduced a generation at a time, each one handed to the
    // listing once it is final, so that a long one is written while the
    // chain grows; the workers bring in the pages of the arena's new blocks
    // meanwhile.
    ChainReducer::Result step;
    {
        TextWriter both(file, out);
        GrowingListing listing(both, workers);
        arena.PrefaultWith(workers);
        ChainReducer reducer(list, workers);
        while ((step = reducer.Step()) == ChainReducer::kCombined) listing.Add(reducer.Combined());
        listing.Finish(list);
        arena.FinishPrefault();
    }
    // A chain cut short holds terms that are not primes (the unfinished
    // generation carries no marks): no chart is made of them, and its block
    // is the two separators and the line on storage.
    if (step == ChainReducer::kComplete)
        SolveCover(chart, list, f);
    else
        chart.incomplete = 1;
    {
        TextWriter both(file, out);
        PrintChart(chart, both);
    }
    if (file != nullptr) reportOk = report.Commit();

    ReleaseChain(list);
    ReleaseChart(chart);
    return reportOk;
}
