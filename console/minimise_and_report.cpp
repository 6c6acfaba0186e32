#include "console/minimise_and_report.h"

#include "console/function_table.h"
#include "console/report_file.h"
#include "engine/terms/generation_chain.h"
#include "engine/listing/generation_listing.h"
#include "engine/chart/prime_chart.h"

int MinimiseAndReport(Console& console, BoolFunction& f) {
    FILE* out = console.Out();
    ImplicantList list;
    if (!BuildGenerationZero(list, f)) console.Fatal("chyba pri vytvareni vetve reseni\n");
    PrimeChart chart;

    ReportFile report;
    int reportOk = report.Open();
    FILE* file = report.Stream();
    if (file != nullptr) PrintFunctionTable(f, file);
    // The report and the console get the same listing, made once for both,
    // and for a long chain written while the chain grows.
    int chainComplete = 0;
    {
        TextWriter both(file, out);
        GrowingListing listing(both);
        chainComplete = ReduceChain(list, &listing);
        listing.Finish(list);
    }
    // A chain cut short holds terms that are not primes (the unfinished
    // generation carries no marks): no chart is made of them, and its block
    // is the two separators and the line on storage.
    if (chainComplete)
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
