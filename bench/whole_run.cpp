// Whole runs of the built program on functions from the shared benchmark
// PLAs, against the floor of writing the same bytes: for each function the
// program runs with its console to a file beside the report, then the floor
// copies both outputs to two new files in the same directory (cat), so both
// write to the page cache. Three alternating rounds; the medians are
// printed with their ratios, the program's peak resident memory and that
// memory per term of its chain.
//
// Each round times the program twice: into new files, as the floor writes,
// and then over the files of that run, as a user running it again does.
// The second pays for the system's work of replacing them (the shell
// truncating the console file, the old report freed and the new one's
// blocks allocated when it is renamed over it), which the floor never does.
//
//   tarvolin_whole_run [--program PATH] [PLA-DIRECTORY]
//
// The program defaults to the tarvolin built beside this benchmark, the
// directory to ../shared/bench/pla beside the source tree.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the command through the shell in dir; returns its wall time and sets
// *peakKb to its peak resident memory.
double Run(const std::string& dir, const std::string& command, long* peakKb) {
    double start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    double seconds = Now() - start;
    if (peakKb != nullptr) *peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds;
}

// The number of listing lines of the chain in the console (a term's line
// holds a tab, a hyphen and a tab before its pattern).
long long CountTerms(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return 0;
    static char buffer[1 << 20];
    long long terms = 0;
    size_t got;
    char last[3] = {0, 0, 0};
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            last[0] = last[1];
            last[1] = last[2];
            last[2] = buffer[i];
            if (last[0] == '\t' && last[1] == '-' && last[2] == '\t') ++terms;
        }
    }
    std::fclose(in);
    return terms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string binDir = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv[0]);
    binDir = binDir.substr(0, binDir.rfind('/') + 1);
    std::string program = binDir + "tarvolin";
    std::string plaDir = std::string(TARVOLIN_SOURCE_DIR) + "/../shared/bench/pla";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc)
            program = argv[++i];
        else
            plaDir = argv[i];
    }
    struct Function { const char* file; int output; } functions[] = {{"alu4.pla", 0}, {"t481.pla", 0}};
    std::printf("%-10s %10s %9s %9s %9s %7s %7s %10s %11s %10s\n", "function", "terms", "new s", "over s",
                "floor s", "new/fl.", "over/fl.", "peak MB", "bytes/term", "MB/dest.");
    for (const auto& f : functions) {
        char pattern[] = "/tmp/tarvolin-whole-XXXXXX";
        std::string dir = mkdtemp(pattern);
        std::string input = dir + "/input.txt";
        std::string convert = binDir + "tarvolin-pla '" + plaDir + "/" + f.file + "' " + std::to_string(f.output) +
                              " > '" + input + "'";
        Run(dir, convert, nullptr);
        std::vector<double> fresh, over, floors;
        long peak = 0;
        std::string run = "'" + program + "' < input.txt > console.txt";
        for (int round = 0; round < 3; ++round) {
            long peakKb = 0;
            Run(dir, "rm -f sollution.txt console.txt", nullptr);
            fresh.push_back(Run(dir, run, &peakKb));
            peak = std::max(peak, peakKb);
            floors.push_back(Run(dir, "cat sollution.txt > copy1 && cat console.txt > copy2", nullptr));
            Run(dir, "rm -f copy1 copy2", nullptr);
            over.push_back(Run(dir, run, &peakKb));
            peak = std::max(peak, peakKb);
        }
        long long terms = CountTerms(dir + "/console.txt");
        struct stat info;
        double megabytes = stat((dir + "/console.txt").c_str(), &info) == 0 ? info.st_size / 1e6 : 0;
        double intoNew = Median(fresh), overOld = Median(over), floor = Median(floors);
        std::printf("%-10s %10lld %9.3f %9.3f %9.3f %7.2f %7.2f %10.1f %11.1f %10.1f\n", f.file, terms, intoNew,
                    overOld, floor, intoNew / floor, overOld / floor, peak / 1024.0,
                    terms ? peak * 1024.0 / static_cast<double>(terms) : 0.0, megabytes);
        std::fflush(stdout);
        Run("/", "rm -rf '" + dir + "'", nullptr);
    }
    return 0;
}
