#ifndef TARVOLIN_TESTS_SHARED_DATA_H
#define TARVOLIN_TESTS_SHARED_DATA_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The shared benchmark files that the data tests read (label "data"): the
// folder TARVOLIN_DATA_DIR, a cache variable of the build (by default
// ../shared/bench beside the source tree), with pla/, pla-large/ and
// random/ in it.

// The path of a file or folder there, such as "pla/alu4.pla".
inline std::string SharedDataPath(const std::string& relative) { return std::string(TARVOLIN_DATA_DIR) + "/" + relative; }

// The names of the .pla files in directory, sorted; none where it is
// missing. (The benchmarks take the directory from their command line.)
inline std::vector<std::string> PlaFileNames(const std::string& directory) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        if (entry.path().extension() == ".pla") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The .pla files of the shared pla/ and pla-large/, each as FOLDER/FILE,
// sorted; none where both are missing.
inline std::vector<std::string> SharedPlaFilesOfBothFolders() {
    std::vector<std::string> files;
    for (const char* folder : {"pla", "pla-large"})
        for (const std::string& file : PlaFileNames(SharedDataPath(folder))) files.push_back(folder + ("/" + file));
    std::sort(files.begin(), files.end());
    return files;
}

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
