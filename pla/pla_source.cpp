#include "pla/pla_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "containers/new_array.h"
#include "pla/function_expansion.h"
#include "pla/storage_shortage.h"

namespace {

// Closes the descriptor it holds.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The room a file of unknown size (a pipe, a device) is first read into;
// it doubles as the text comes.
constexpr size_t kFirstRoom = size_t(1) << 16;

std::string CannotRead(const std::string& path, int error) {
    return path + ": cannot read the file (" + std::strerror(error) + ")";
}

// Room for a file's text, or null when storage is short.
std::unique_ptr<char[]> Allocate(size_t bytes) {
    NullOnShortage nullOnShortage;
    return NewArray<char>(static_cast<int64_t>(bytes));
}

// Reads the whole of fd into *text and *length: sized by the file, grown as
// long as more comes. Empty on success, else the message.
PlaError ReadAll(const std::string& path, int fd, size_t sizeHint, std::unique_ptr<char[]>* text, size_t* length) {
    size_t room = sizeHint + 1;  // one more, to see the end without growing
    if (room < kFirstRoom) room = kFirstRoom;
    size_t used = 0;
    std::unique_ptr<char[]> buffer = Allocate(room);
    for (;;) {
        if (!buffer) return path + ": not enough memory for its " + std::to_string(room) + " bytes";
        ssize_t got = read(fd, buffer.get() + used, room - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return CannotRead(path, errno);
        if (got == 0) break;
        used += static_cast<size_t>(got);
        if (used < room) continue;
        std::unique_ptr<char[]> larger = Allocate(2 * room);
        if (larger) std::memcpy(larger.get(), buffer.get(), used);
        buffer = std::move(larger);
        room *= 2;
    }
    *text = std::move(buffer);
    *length = used;
    return PlaError();
}

}  // namespace

PlaError ReadPlaFile(const std::string& path, PlaFile* pla) {
    OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd() < 0) return errno == EISDIR ? path + ": is a directory" : CannotRead(path, errno);
    struct stat info;
    if (fstat(file.Fd(), &info) != 0) return CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) return path + ": is a directory";
    std::unique_ptr<char[]> text;
    size_t length = 0;
    size_t sizeHint = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
    PlaError error = ReadAll(path, file.Fd(), sizeHint, &text, &length);
    if (!error.empty()) return error;
    error = ReadPla(path, text.get(), length, pla);
    if (!error.empty()) return error;
    return CheckNoStateIsOnAndOff(path, *pla);
}
