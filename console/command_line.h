#ifndef TARVOLIN_CONSOLE_COMMAND_LINE_H
#define TARVOLIN_CONSOLE_COMMAND_LINE_H

// The program's command line. The program itself reads no arguments: the
// dialog is the whole interface. Only --help and --version are answered,
// as command-line tools do: when either stands among the arguments, the
// first of them is answered and the program ends without a dialog; every
// other argument is passed over as before.

// Answers --help or --version when one is given: writes the text to
// standard output and sets *status to 0, or to 1 after one line on standard
// error when standard output could not be written. Returns false, leaving
// *status alone, when neither is given.
bool AnswerCommandLine(int argc, char** argv, int* status);

#endif
