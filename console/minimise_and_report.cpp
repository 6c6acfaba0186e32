#include "console/minimise_and_report.h"

#include "console/function_table.h"
#include "console/report_file.h"
#include "engine/generation_chain.h"
#include "engine/generation_listing.h"
#include "engine/prime_chart.h"

namespace {

// From this many terms on, the listing is written in the background while
// it is made: its text is then some megabytes, next to which starting two
// threads costs nothing, and below it the listing takes milliseconds.
constexpr int64_t kBackgroundListingTerms = int64_t(1) << 15;

int64_t ChainTerms(const ImplicantList& first) {
    int64_t terms = 0;
    for (const ImplicantList* g = &first; g != nullptr; g = g->next) terms += g->count;
    return terms;
}

}  // namespace

int MinimiseAndReport(Console& console, BoolFunction& f) {
    FILE* out = console.Out();
    ImplicantList list;
    if (!BuildGenerationZero(list, f)) console.Fatal("chyba pri vytvareni vetve reseni\n");
    PrimeChart chart;

    ReportFile report;
    int reportOk = report.Open();
    FILE* file = report.Stream();
    if (file != nullptr) PrintFunctionTable(f, file);
    if (!ReduceChain(list)) chart.incomplete = 1;
    // The report and the console get the same listing, made once for both.
    {
        TextWriter both(file, out);
        if (ChainTerms(list) >= kBackgroundListingTerms) both.WriteInBackground();
        PrintGenerations(list, both);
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
