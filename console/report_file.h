#ifndef TARVOLIN_CONSOLE_REPORT_FILE_H
#define TARVOLIN_CONSOLE_REPORT_FILE_H

#include <cstdio>

// The name of the report file, written in the current directory.
inline constexpr char kReportFileName[] = "sollution.txt";

// The report file of one cycle, replaced whole or not at all. The report is
// written to a new file without a name in the same directory (O_TMPFILE,
// with the mode fopen would give), which is given a temporary name and
// renamed over the report only once it was written and closed without
// error; until then no way of ending the process leaves a file behind.
// Where the directory's filesystem has no unnamed files, the new file is
// created under a temporary name from the start (exclusively), and removed
// on every failure and by the signals of ProtectReportFromSignals; only a
// signal that cannot be caught (SIGKILL) leaves it then. Whatever the
// report's name stands for before (a file, a link, a FIFO), it is never
// opened, so a link is never written through and a FIFO never blocks. An
// earlier report the user may not write (where opening it for writing
// would be refused) is not replaced: Open, or Commit when it became so
// meanwhile, fails. A file replaced leaves its permission bits to the new
// report; a new report, or one in place of a link or FIFO, gets 0666 less
// the umask. The report's descriptor is never 0, 1 or 2, even when those
// were closed at the start. On any failure the earlier report stays as it
// was. The object owns the stream and the temporary file.
class ReportFile {
public:
    ReportFile() = default;
    ~ReportFile() { Abandon(); }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Creates the temporary file. Returns 1, or 0 when it cannot be created
    // or the earlier report may not be replaced (Stream() is then null).
    int Open();
    // The open stream, or null.
    FILE* Stream() const { return file_; }
    // Closes the stream and puts the file in the report's place. Returns 1
    // when the report was replaced, 0 when a write, the close, the naming
    // or the rename failed, the earlier report may not be replaced (or
    // nothing was open); the temporary file is then gone.
    int Commit();
    // Closes the stream and removes the temporary file, keeping the earlier
    // report; does nothing when nothing is open.
    void Abandon();

private:
    FILE* file_ = nullptr;
    bool named_ = false;  // the temporary file has a name: the fallback
};

// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE remove a named
// temporary report before they end the process as they would, each only
// when its disposition inherited at the start is the default (a signal the
// parent ignores, as under nohup, stays ignored), and makes an oversized
// report (SIGXFSZ) a write error like any other. Called once at program
// start.
void ProtectReportFromSignals();

// Writes the closing remark of a cycle to the console: where the report is,
// or that it could not be written.
void PrintClosingRemark(FILE* console, int reportWritten);

#endif
