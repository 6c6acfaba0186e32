/*
 * Looks for the first --help or --version, prints its text and tells the caller through the result
 * whether to end there. When it returns false it has written nothing, which main needs in order to
 * set the buffer of standard output afterwards.
 */
#include "console/command_line.h"

#include <cstdio>
#include <cstring>

#include "tarvolin/version.h"

namespace {

// The range 0 to 30 is written out by hand and has to change together with kMaxVarCount.
const char kHelp[] =
    "Pouziti: tarvolin [--help | --version]\n"
    "\n"
    "Minimalizuje logickou funkci jednoho vystupu tabulkovou metodou\n"
    "(Quine-McCluskey). Program se pta na pocet vstupnich promennych (0 az 30) a na\n"
    "vystup kazde kombinace vstupu (0, 1 nebo x pro libovolnou hodnotu). Vypise\n"
    "tabulku funkce, vsechny generace slucovanych termu, tabulku primarnich\n"
    "implikantu a nejmensi pokryti jako soucet soucinu ve dvou zapisech, na konzoli\n"
    "i do souboru sollution.txt v aktualnim adresari.\n"
    "\n"
    "Odpovedi lze poslat i rourou, radek po radku, napriklad z tarvolin-pla:\n"
    "\n"
    "    tarvolin-pla alu4.pla 0 | tarvolin\n"
    "\n"
    "  --help     vypise tento text\n"
    "  --version  vypise verzi programu\n";

}  // namespace

bool AnswerCommandLine(int argc, char** argv, int* status) {
    for (int i = 1; i < argc; ++i) {
        bool help = std::strcmp(argv[i], "--help") == 0;
        // Past this test the argument is one of the two, so help being false means --version.
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        if (help)
            std::fputs(kHelp, stdout);
        else
            std::fputs("tarvolin " TARVOLIN_VERSION "\n", stdout);
        *status = 0;
        // A short text may only reach the buffer in fputs, so a full device shows up at the flush.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fputs("Standardni vystup nelze zapsat !\n", stderr);
            *status = 1;
        }
        return true;
    }
    return false;
}
