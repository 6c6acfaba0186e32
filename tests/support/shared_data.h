#ifndef TARVOLIN_TESTS_SHARED_DATA_H
#define TARVOLIN_TESTS_SHARED_DATA_H

#include <filesystem>
#include <string>

// The shared benchmark files that the data tests read (label "data"): the
// folder TARVOLIN_DATA_DIR, a cache variable of the build (by default
// ../shared/bench beside the source tree), with pla/, pla-large/ and
// random/ in it.

// The path of a file or folder there, such as "pla/alu4.pla".
inline std::string SharedDataPath(const std::string& relative) { return std::string(TARVOLIN_DATA_DIR) + "/" + relative; }

// In a test body: ends the test as skipped, reported with the path, when
// the shared file or folder at path is missing; a data test is then not
// run rather than passed over or fed other data.
#define SKIP_WITHOUT_SHARED_DATA(path)                                                                       \
    do {                                                                                                     \
        if (!std::filesystem::exists(path))                                                                  \
            GTEST_SKIP() << "not run: the shared benchmark data " << (path)                                  \
                         << " is missing (the build's TARVOLIN_DATA_DIR names the folder)";                  \
    } while (0)

#endif
