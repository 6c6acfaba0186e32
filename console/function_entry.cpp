/*
 * Runs the dialog that builds a function: the variable count, an agreement, then one answer per
 * state. ReadFunction sets stateCount before it creates values and careMask at that size, and
 * fills them so that every state starts as a 0 that matters; ReadOutputs then changes what the
 * answers require.
 */
#include "console/function_entry.h"

#include <new>

#include "console/console_text.h"

// Asks for the variable count until it is in range. Returns 0 when the input
// ends before any answer.
static int ReadVarCount(Console& console, int32_t* varCount) {
    FILE* out = console.Out();
    for (;;) {
        *varCount = 0;
        WriteText(out, "\nZadej prosim pocet vstupnich promennych (bitu): ");
        Console::Number read = console.ReadInt(varCount);
        if (read == Console::Number::kEndOfInput) return 0;
        // Dropped for a rejected count too, so that "40 5" does not answer the repeated question
        // with 5.
        console.DiscardLine();
        if (*varCount >= 0 && *varCount <= kMaxVarCount) return 1;
        static_assert(kMaxVarCount == 30, "the message names the largest count");
        WriteText(out, "Pocet promennych musi byt 0 az 30 !\n");
    }
}

// The outputs of every state, asked one by one. Returns 0 when the input
// ends first.
static int ReadOutputs(Console& console, BoolFunction* f) {
    FILE* out = console.Out();
    char answerDefault = '0';
    for (int32_t s = 0; s < f->stateCount;) {
        WriteText(out, "Zadej ");
        WriteDecimal(out, s + 1);
        WriteText(out, ". vystupni hodnotu funkce [x/0/1] : ");
        WriteChar(out, answerDefault);
        // The backspace puts the cursor on the default shown, so a typed answer overwrites it.
        WriteChar(out, '\b');
        int c = console.ReadKey();
        if (c == Console::kEndOfInput) return 0;
        console.DiscardLine();
        // Enter repeats the last accepted answer, or 0 at the start: x followed by two empty lines
        // makes three don't-cares.
        if (c == '\n') c = answerDefault;
        if (c == '0' || c == '1') {
            f->values.Put(s, c - '0');
        } else if (c == 'x' || c == 'X') {
            f->careMask.Clear(s);
        } else {
            WriteText(out, "Musi byt zadana 1, 0, nebo x jako neurc. stav !\n");
            // Skips the increment, so the same state is asked again with the same default.
            continue;
        }
        answerDefault = static_cast<char>(c);
        ++s;
    }
    return 1;
}

BoolFunction* ReadFunction(Console& console) {
    FILE* out = console.Out();
    BoolFunction* f = new (std::nothrow) BoolFunction;
    if (f == nullptr) return nullptr;
    if (ReadVarCount(console, &f->varCount)) {
        // At most 2^30, which still fits in 32 bits; zero variables give one state.
        f->stateCount = PowerOfTwo(f->varCount);
        WriteText(out, "Pri ");
        WriteDecimal(out, f->varCount);
        WriteText(out, " promennych bude pocet stavu ");
        WriteDecimal(out, f->stateCount);
        WriteText(out, ".\nprejete si je zadat ? [a/n] a\b");
        // Anything but n agrees, Enter included. The end of input passes too and is caught at the
        // first state's question.
        if (IsAnswer(console.ReadKey(), 'n')) {
            WriteText(out, "Funkce nebude zadana ...\n");
        } else {
            console.DiscardLine();
            if (f->values.Create(f->stateCount) && f->careMask.Create(f->stateCount)) {
                f->values.Fill(0);
                f->careMask.Fill(1);
                if (ReadOutputs(console, f)) return f;
            }
        }
    }
    // The one way out without a function: declined, ended or out of storage.
    ReleaseFunction(f);
    delete f;
    return nullptr;
}
