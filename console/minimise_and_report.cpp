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
    {
        TextWriter both(file, out);
        GrowingListing listing(both);
        if (!ReduceChain(list, &listing)) chart.incomplete = 1;
        listing.Finish(list);
    }
    SolveCover(chart, list, f);
    {
        TextWriter both(file, out);
        PrintChart(chart, both);
    }
    if (file != nullptr) reportOk = report.Commit();

    ReleaseChain(list);
    ReleaseChart(chart);
    return reportOk;
}
