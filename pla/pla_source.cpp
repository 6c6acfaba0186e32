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

// The text is read in pieces of this size, each piece's lines read as it
// comes; a line longer than a piece doubles the room until it fits, once
// what came of it has been checked. 64 KB takes in every line of the
// field's files while the reads stay few.
constexpr size_t kPieceBytes = size_t(1) << 16;

std::string CannotRead(const std::string& path, int error) {
    return path + ": cannot read the file (" + std::strerror(error) + ")";
}

// Room for a piece of text, or null when storage is short.
std::unique_ptr<char[]> Allocate(size_t bytes) {
    NullOnShortage nullOnShortage;
    return NewArray<char>(static_cast<int64_t>(bytes));
}

// Reads from fd into buffer[*filled, room) until it is full or the file
// ends (*end). Empty on success, else the message.
PlaError Fill(const std::string& path, int fd, char* buffer, size_t room, size_t* filled, bool* end) {
    while (*filled < room) {
        ssize_t got = read(fd, buffer + *filled, room - *filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return CannotRead(path, errno);
        if (got == 0) {
            *end = true;
            break;
        }
        *filled += static_cast<size_t>(got);
    }
    return PlaError();
}

// Reads the text of fd a piece at a time into the reader, up to the end of
// the file or the reader's .e. Empty on success, else the message.
PlaError ReadInPieces(const std::string& path, int fd, PlaReader& reader) {
    size_t room = kPieceBytes, filled = 0;
    std::unique_ptr<char[]> buffer = Allocate(room);
    for (;;) {
        if (!buffer) return path + ": not enough memory for " + std::to_string(room) + " bytes of its text";
        bool end = false;
        PlaError error = Fill(path, fd, buffer.get(), room, &filled, &end);
        if (!error.empty()) return error;
        size_t used = 0;
        error = reader.Read(buffer.get(), filled, end, &used);
        if (!error.empty() || end) return error;
        if (reader.Ended()) return reader.Read(buffer.get(), 0, true, &used);
        if (used > 0) {
            std::memmove(buffer.get(), buffer.get() + used, filled - used);
            filled -= used;
            continue;
        }
        // One line fills the room: refused now if it is bad already, else
        // given twice the room.
        error = reader.CheckUnfinishedLine(buffer.get(), filled);
        if (!error.empty()) return error;
        std::unique_ptr<char[]> larger = Allocate(2 * room);
        if (larger) std::memcpy(larger.get(), buffer.get(), filled);
        buffer = std::move(larger);
        room *= 2;
    }
}

}  // namespace

PlaError ReadPlaFile(const std::string& path, PlaFile* pla) {
    OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd() < 0) return errno == EISDIR ? path + ": is a directory" : CannotRead(path, errno);
    struct stat info;
    if (fstat(file.Fd(), &info) != 0) return CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) return path + ": is a directory";
    PlaReader reader(path, pla);
    PlaError error = ReadInPieces(path, file.Fd(), reader);
    if (!error.empty()) return error;
    return CheckNoStateIsOnAndOff(path, *pla);
}
