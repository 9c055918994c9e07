#pragma once
// What every benchmark program shares. A full run (scripts/bench) measures at full size and ends
// with each goal: the measured value (most often a ratio to a reference measured beside it in
// the same run) and the goal it is held to. A smoke run (--smoke, one of the tests) takes the
// same code path as the full run on tiny inputs and for a short time, and fails when a benchmark
// did not do its work: an error, no iteration, no time, or a counter that stayed zero. A smoke
// run never judges speed.
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BenchRun {
public:
    struct Result {
        double seconds = 0;      // real (or manual) time of one iteration
        double cpuSeconds = 0;   // processor time of one iteration
        std::map<std::string, double> counters;
    };
    using Results = std::map<std::string, Result>;

    // Takes --smoke out of the arguments; call first.
    static void init(int& argc, char** argv);
    static bool smoke();
    template <class T>
    static T size(T full, T tiny) { return smoke() ? tiny : full; }
    // For benchmarks that set their iterations: one in a smoke run.
    static int64_t iterations(int64_t full) { return smoke() ? 1 : full; }

    // Registers a benchmark; a smoke run gives it a short minimum time, unless an Iterations()
    // chained after (with iterations()) sets its count in both runs.
    static benchmark::internal::Benchmark* add(const std::string& name, std::function<void(benchmark::State&)> fn);

    // A goal printed after the run: `value` computes the measure from the results (by benchmark
    // name), `most` is the highest value that meets it (0: a ratio shown with no goal set), `aim`
    // an optional better one.
    static void goal(const std::string& label, std::function<double(const Results&)> value, double most, double aim = 0);
    // The time of one benchmark over another's (processor time when `cpu`).
    static double ratio(const Results& r, const std::string& measured, const std::string& reference, bool cpu = false);
    // The time of one iteration of a benchmark (real or manual time).
    static double seconds(const Results& r, const std::string& benchmark);
    static double counter(const Results& r, const std::string& benchmark, const std::string& name);

    // A figure of this process's memory from /proc/self/status in kB ("VmRSS:", "VmHWM:" the
    // peak); 0 when it cannot be read.
    static long statusKb(const char* key);
    // Starts the peak afresh from the memory in use now.
    static void resetPeakMemory();

    // Runs what was registered; the exit status of the program.
    static int run(int argc, char** argv);
};
