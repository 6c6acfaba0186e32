// Feeds arbitrary bytes as the keyboard input to the whole main loop: the
// dialog, the minimisation and both listings. Inputs that would ask for more
// than 10 variables or are over 4 KB are skipped, so each run stays small.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "console/console_io.h"
#include "console/main_loop.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int64_t kMaxNumber = 10;

// True when some run of digits reads as a number above the cap.
bool HasLargeNumber(const uint8_t* data, size_t size) {
    int64_t value = -1;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] >= '0' && data[i] <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (data[i] - '0');
            if (value > kMaxNumber) return true;
        } else {
            value = -1;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput || HasLargeNumber(data, size)) return 0;
    static FILE* sink = fopen("/dev/null", "w");
    if (sink == nullptr) return 0;
    Console console(reinterpret_cast<const char*>(data), size, sink);
    RunMainLoop(console);
    return 0;
}
