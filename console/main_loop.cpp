#include "console/main_loop.h"

#include <cstdio>

#include "console/function_entry.h"
#include "console/function_table.h"
#include "console/minimise_and_report.h"
#include "console/report_file.h"
#include "console/console_text.h"

int RunMainLoop(Console& console, WorkerPool* workers) {
    FILE* out = console.Out();
    for (;;) {
        console.ClearScreen();
        WriteText(out, "\t\t\t=== Tarvolin ===\n");
        WriteText(out, "\t\tby -Kvelbor-\n\n");
        console.DiscardLine();
        BoolFunction* f = ReadFunction(console);
        if (f == nullptr) {
            WriteText(out, "Chyba v zadavai funkce !\n");
        } else {
            WriteText(out, "\nFunkce budiz uspesne zadana ...\n");
            WriteText(out, "Prejete si vypsat funkcni tabulku ? [a/n] n\b");
            if (IsAnswer(console.ReadKey(), 'a')) PrintFunctionTable(*f, out);
            PrintClosingRemark(out, MinimiseAndReport(console, *f, workers));
            ReleaseFunction(f);
            delete f;
        }
        console.DiscardLine();
        WriteText(out, "Chcete zadat dalsi rovnici ? [a/n] a\b");
        int c = console.ReadKey();
        if (c == Console::kEndOfInput || IsAnswer(c, 'n')) break;
    }
    WriteText(out, "A to je konec, panove a damy ...\n");
    console.DiscardLine();
    console.ReadKey();
    fflush(out);
    return 0;
}
