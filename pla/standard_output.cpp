#include "pla/standard_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// Where standard output, a regular file that ended there, began: -1 when
// it is not such a file, and then nothing is taken back.
off_t g_outputStart = -1;

// Truncates standard output, open as fd, back to g_outputStart and sets
// its offset there, when it has grown past it.
void TakeBack(int fd) {
    struct stat info;
    if (g_outputStart < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (info.st_size > g_outputStart && ftruncate(fd, g_outputStart) != 0) return;
    lseek(fd, g_outputStart, SEEK_SET);
}

}  // namespace

void StartStandardOutput() {
    std::signal(SIGXFSZ, SIG_IGN);
    struct stat info;
    if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0) return;
    // A file opened to append is written at its end, whatever its offset.
    off_t start = (flags & O_APPEND) != 0 ? info.st_size : lseek(STDOUT_FILENO, 0, SEEK_CUR);
    if (start >= 0 && start >= info.st_size) g_outputStart = start;
}

int FinishStandardOutput() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fputs("tarvolin-pla: standard output could not be written\n", stderr);
    // The stream is closed before the file is cut, so that nothing it
    // still holds is written after; a copy of the descriptor outlives it.
    int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        // No descriptor to spare: the stream's failed flush dropped what
        // it held, so the file is cut through its own descriptor.
        TakeBack(STDOUT_FILENO);
        return 1;
    }
    std::fclose(stdout);
    TakeBack(fd);
    close(fd);
    return 1;
}
