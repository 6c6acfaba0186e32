#include "pla/storage_shortage.h"

#include <unistd.h>

#include <cstring>

namespace {

// The name the line gives while a ShortageLine lives; null for none.
const char* shortageName = nullptr;

void WriteAll(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t put = write(STDERR_FILENO, text, left);
        if (put <= 0) return;
        text += put;
        left -= static_cast<size_t>(put);
    }
}

// Allocates nothing: the storage is gone.
[[noreturn]] void EndForShortage() {
    WriteAll("tarvolin-pla: ");
    if (shortageName != nullptr) {
        WriteAll(shortageName);
        WriteAll(": ");
    }
    WriteAll("not enough memory\n");
    _exit(1);
}

}  // namespace

ShortageLine::ShortageLine(const char* name)
    : keptHandler_(std::set_new_handler(EndForShortage)), keptName_(shortageName) {
    shortageName = name;
}

ShortageLine::~ShortageLine() {
    shortageName = keptName_;
    std::set_new_handler(keptHandler_);
}
