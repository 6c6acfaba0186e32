#include "console/report_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/console_text.h"
#include "engine/listing/decimal.h"

namespace {

// The report is written in large pieces; one report is open at a time.
constexpr size_t kReportBufferSize = 1 << 20;
char g_reportBuffer[kReportBufferSize];

// Tries of a temporary name that another process already holds.
constexpr int kTemporaryNameTries = 100;

// The report's descriptors are this or above: 0, 1 and 2 stay the
// console's even when the program was started with one of them closed, so
// that the console's text never goes into the report.
constexpr int kFirstReportDescriptor = 3;

// The unnamed temporary file is tried first unless the build turns it off,
// as the tests' build of the named fallback does.
#ifdef TARVOLIN_NAMED_TEMPORARY_REPORT
constexpr bool kTryUnnamedFile = false;
#else
constexpr bool kTryUnnamedFile = true;
#endif

// The signals that end the process by default and can be caught: they
// remove a named temporary report first, when their inherited disposition
// is the default.
constexpr int kCleanedUpSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM,
                                     SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

// The named temporary file, for the signal handler: its name is set before
// the file is created and the flag cleared once it is gone or renamed.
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

// The descriptor itself when it is kFirstReportDescriptor or above, else a
// copy there (the original closed). -1 when no copy can be made.
int AwayFromTheConsole(int fd) {
    if (fd < 0 || fd >= kFirstReportDescriptor) return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, kFirstReportDescriptor);
    close(fd);
    return moved;
}

// The signals of kCleanedUpSignals, to hold off while a name is given or
// made.
sigset_t CleanedUpSignals();

// Creates the named temporary file exclusively, with the mode fopen would
// give, and marks it for the signal handler; the signals wait meanwhile, so
// that none finds the file made and not yet marked. -1 when it cannot be
// created.
int CreateNamedTemporary() {
    sigset_t held = CleanedUpSignals(), before;
    sigprocmask(SIG_BLOCK, &held, &before);
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameTries && fd < 0; ++attempt) {
        MakeTemporaryName(attempt);
        fd = open(g_temporaryName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            g_temporaryExists = 1;
        else if (errno != EEXIST)
            break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return fd;
}

sigset_t CleanedUpSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanedUpSignals) sigaddset(&set, signal);
    return set;
}

// Gives the unnamed file open as fd a temporary name beside the report,
// through its entry in /proc, or straight from the descriptor where /proc
// is missing. Returns 1 with g_temporaryName set, else 0.
int LinkUnderTemporaryName(int fd) {
    char path[32] = "/proc/self/fd/";
    char* end = PutDecimal(path + std::strlen(path), fd);
    *end = '\0';
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        MakeTemporaryName(attempt);
        int linked = linkat(AT_FDCWD, path, AT_FDCWD, g_temporaryName, AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) linked = linkat(fd, "", AT_FDCWD, g_temporaryName, AT_EMPTY_PATH);
        if (linked == 0) return 1;
        if (errno != EEXIST) break;
    }
    return 0;
}

// Puts the unnamed file open as fd in the report's place: a temporary name,
// then the rename over the report. No signal of kCleanedUpSignals is taken
// meanwhile, so none can leave the temporary name behind. Returns 1 when
// the report was replaced.
int NameUnnamedReport(int fd) {
    sigset_t held = CleanedUpSignals(), before;
    sigprocmask(SIG_BLOCK, &held, &before);
    int replaced = 0;
    if (LinkUnderTemporaryName(fd)) {
        replaced = rename(g_temporaryName, kReportFileName) == 0;
        if (!replaced) unlink(g_temporaryName);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return replaced;
}

// What stands under the report's name, for the report that is to replace
// it.
enum class EarlierReport {
    kNone,     // nothing, a link or a FIFO (never opened): replaced as by a new report
    kFile,     // a file the user may write: replaced, its permission bits kept
    kRefused,  // a file or FIFO the user may not write: left as it is
};

// Looks at the earlier report without opening it. The user may write it
// when opening it for writing would be allowed: the check is made for the
// effective ids, as open makes it. *mode gets a file's permission bits.
EarlierReport LookAtEarlierReport(mode_t* mode) {
    struct stat info;
    if (lstat(kReportFileName, &info) != 0 || S_ISLNK(info.st_mode)) return EarlierReport::kNone;
    if (faccessat(AT_FDCWD, kReportFileName, W_OK, AT_EACCESS) != 0)
        return errno == ENOENT ? EarlierReport::kNone : EarlierReport::kRefused;
    if (!S_ISREG(info.st_mode)) return EarlierReport::kNone;
    *mode = info.st_mode & 0777;
    return EarlierReport::kFile;
}

// Gives the new report, open as fd, the earlier one's permission bits
// where it replaces a file. Returns 0 when the earlier report must not be
// replaced, or its bits cannot be given.
int TakeEarlierPermissions(int fd) {
    mode_t mode = 0;
    switch (LookAtEarlierReport(&mode)) {
    case EarlierReport::kNone: return 1;
    case EarlierReport::kFile: return fchmod(fd, mode) == 0;
    case EarlierReport::kRefused: break;
    }
    return 0;
}

}  // namespace

int ReportFile::Open() {
    Abandon();
    int fd = -1;
    named_ = false;
    // A report that will not be put in place is not written. Commit looks
    // again: the earlier report may change while this one is made.
    mode_t unused = 0;
    if (LookAtEarlierReport(&unused) == EarlierReport::kRefused) return 0;
    if (kTryUnnamedFile) {
        fd = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Only a directory without unnamed files takes the named way.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return 0;
    }
    if (fd < 0) {
        fd = CreateNamedTemporary();
        named_ = fd >= 0;
    }
    fd = AwayFromTheConsole(fd);
    if (fd >= 0) file_ = fdopen(fd, "w");
    if (file_ == nullptr) {
        if (fd >= 0) close(fd);
        Abandon();
        return 0;
    }
    setvbuf(file_, g_reportBuffer, _IOFBF, kReportBufferSize);
    return 1;
}

int ReportFile::Commit() {
    if (file_ == nullptr) return 0;
    // The unnamed file lives while a descriptor holds it: one is kept past
    // the stream's close, which reports the last write errors.
    int kept = named_ ? -1 : fcntl(fileno(file_), F_DUPFD_CLOEXEC, kFirstReportDescriptor);
    int ok = ferror(file_) == 0 && (named_ || kept >= 0);
    if (ok) ok = TakeEarlierPermissions(fileno(file_));
    if (fclose(file_) != 0) ok = 0;
    file_ = nullptr;
    if (named_) {
        if (ok && rename(g_temporaryName, kReportFileName) == 0) {
            g_temporaryExists = 0;
            return 1;
        }
    } else {
        if (ok) ok = NameUnnamedReport(kept);
        if (kept >= 0) close(kept);
        if (ok) return 1;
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
    for (int signal : kCleanedUpSignals) {
        // A signal the parent had ignored (nohup, trap '' INT) stays so.
        struct sigaction inherited;
        if (sigaction(signal, nullptr, &inherited) != 0 || inherited.sa_handler != SIG_DFL) continue;
        sigaction(signal, &action, nullptr);
    }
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
