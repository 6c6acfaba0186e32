#include "pla/pla_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "containers/growable_array.h"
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

// Makes text hold bytes values (zeroed where new), the ones held kept;
// false when storage is short.
bool Fit(GrowableArray<char>* text, size_t bytes) {
    NullOnShortage nullOnShortage;
    return text->Resize(static_cast<int64_t>(bytes));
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
    GrowableArray<char> buffer;
    size_t room = kPieceBytes, filled = 0;
    for (;;) {
        if (static_cast<size_t>(buffer.Size()) < room && !Fit(&buffer, room))
            return path + ": not enough memory for " + std::to_string(room) + " bytes of its text";
        bool end = false;
        PlaError error = Fill(path, fd, buffer.Data(), room, &filled, &end);
        if (!error.empty()) return error;
        size_t used = 0;
        error = reader.Read(buffer.Data(), filled, end, &used);
        if (!error.empty() || end) return error;
        if (reader.Ended()) return reader.Read(buffer.Data(), 0, true, &used);
        if (used > 0) {
            std::memmove(buffer.Data(), buffer.Data() + used, filled - used);
            filled -= used;
            continue;
        }
        // One line fills the room: refused now if it is bad already, else
        // given twice the room.
        error = reader.CheckUnfinishedLine(buffer.Data(), filled);
        if (!error.empty()) return error;
        room *= 2;
    }
}

}  // namespace

PlaError ReadPlaFile(const std::string& path, PlaFile* pla, int64_t maxInputs) {
    OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd() < 0) return errno == EISDIR ? path + ": is a directory" : CannotRead(path, errno);
    struct stat info;
    if (fstat(file.Fd(), &info) != 0) return CannotRead(path, errno);
    if (S_ISDIR(info.st_mode)) return path + ": is a directory";
    PlaReader reader(path, pla, maxInputs);
    PlaError error = ReadInPieces(path, file.Fd(), reader);
    if (!error.empty()) return error;
    return CheckNoStateIsOnAndOff(path, *pla);
}
