#ifndef TARVOLIN_PLA_STANDARD_OUTPUT_H
#define TARVOLIN_PLA_STANDARD_OUTPUT_H

// Standard output as the companion writes it: all of its output, or none.
//
// Each mode writes its text to the stdout stream and ends with
// FinishStandardOutput. When a write failed (a full device, a file-size
// limit, a closed terminal), the run ends with one line on standard error
// and status 1, and where standard output is a regular file what the
// companion wrote is taken back: the file is truncated to the offset at
// which its output began (its end, for a file opened to append) and the
// descriptor's offset set back there, so the file holds what it held
// before and a command after the companion on the same descriptor writes
// on from there. A pipe or a terminal cannot be taken back; what was
// written stays written. Where the file held text past that offset (opened
// to read and write, `1<>`), what the companion overwrote cannot be given
// back, and the file is left as it is rather than cut shorter still.

// Called once at the start, before anything is written: notes where the
// output begins, and makes a write past the file-size limit fail with
// EFBIG (SIGXFSZ ignored) instead of ending the process half-way.
void StartStandardOutput();

// Flushes the stdout stream. Returns 0 when everything written to it went
// out; else writes "tarvolin-pla: standard output could not be written" to
// standard error, takes the output back as above, closes the stream (so
// that nothing more is written at exit), and returns 1.
int FinishStandardOutput();

#endif
