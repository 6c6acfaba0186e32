#include "console/report_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "console/console_text.h"
#include "engine/listing/decimal.h"

namespace {

// The report is written in large pieces; one report is open at a time.
constexpr size_t kReportBufferSize = 1 << 20;
char g_reportBuffer[kReportBufferSize];

// Tries of a temporary name that another process already holds.
constexpr int kTemporaryNameTries = 100;

// The temporary file being written, for the signal handler: its name is set
// before the file is created and the flag cleared once it is gone or renamed.
char g_temporaryName[64];
volatile sig_atomic_t g_temporaryExists = 0;

// Writes v in decimal at p; returns the end.
char* PutDecimal(char* p, int32_t v) {
    DecimalText text(v);
    std::memcpy(p, text.Start(), text.Length());
    return p + text.Length();
}

// ".sollution.txt.<pid>.<try>" in the current directory.
void MakeTemporaryName(int attempt) {
    char* p = g_temporaryName;
    *p++ = '.';
    std::memcpy(p, kReportFileName, sizeof kReportFileName - 1);
    p += sizeof kReportFileName - 1;
    *p++ = '.';
    p = PutDecimal(p, static_cast<int32_t>(getpid()));
    *p++ = '.';
    p = PutDecimal(p, attempt);
    *p = '\0';
}

void RemoveTemporaryAndRaise(int signal) {
    // Only async-signal-safe calls here.
    if (g_temporaryExists) unlink(g_temporaryName);
    g_temporaryExists = 0;
    // The disposition is back at its default (SA_RESETHAND): once this
    // handler returns, the signal ends the process as it would have.
    raise(signal);
}

}  // namespace

int ReportFile::Open() {
    Abandon();
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
        MakeTemporaryName(attempt);
        fd = open(g_temporaryName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return 0;
    g_temporaryExists = 1;
    file_ = fdopen(fd, "w");
    if (file_ == nullptr) {
        close(fd);
        Abandon();
        return 0;
    }
    setvbuf(file_, g_reportBuffer, _IOFBF, kReportBufferSize);
    return 1;
}

int ReportFile::Commit() {
    if (file_ == nullptr) return 0;
    int ok = ferror(file_) == 0;
    if (fclose(file_) != 0) ok = 0;
    file_ = nullptr;
    if (ok && rename(g_temporaryName, kReportFileName) == 0) {
        g_temporaryExists = 0;
        return 1;
    }
    Abandon();
    return 0;
}

void ReportFile::Abandon() {
    if (file_ != nullptr) fclose(file_);
    file_ = nullptr;
    if (g_temporaryExists) unlink(g_temporaryName);
    g_temporaryExists = 0;
}

void ProtectReportFromSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveTemporaryAndRaise;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

void PrintClosingRemark(FILE* console, int reportWritten) {
    if (reportWritten) {
        WriteText(console, "... jinak to taky je cely v ");
        WriteText(console, kReportFileName);
        WriteText(console, "\n\n");
    } else {
        WriteText(console, "Soubor ");
        WriteText(console, kReportFileName);
        WriteText(console, " nelze zapsat !\n\n");
    }
}
