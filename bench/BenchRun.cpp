#include "BenchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool g_smoke = false;

struct Goal {
    std::string label;
    std::function<double(const BenchRun::Results&)> value;
    double most;
    double aim;
};

std::vector<Goal>& goals()
{
    static std::vector<Goal> list;
    return list;
}

// Shows the runs as the console reporter does, and keeps them for the goals and the smoke checks.
class Collector : public benchmark::ConsoleReporter {
public:
    BenchRun::Results results;
    std::vector<std::string> problems;
    int runs = 0;

    void ReportRuns(const std::vector<Run>& report) override
    {
        ConsoleReporter::ReportRuns(report);
        for (const Run& run : report) {
            const std::string name = run.benchmark_name();
            if (run.error_occurred) {
                problems.push_back(name + ": " + run.error_message);
                continue;
            }
            BenchRun::Result r;
            if (run.run_type == Run::RT_Aggregate) {
                // Aggregates hold their statistic already, as one iteration.
                r.seconds = run.real_accumulated_time;
                r.cpuSeconds = run.cpu_accumulated_time;
            } else {
                ++runs;
                const double n = double(std::max<int64_t>(run.iterations, 1));
                r.seconds = run.real_accumulated_time / n;
                r.cpuSeconds = run.cpu_accumulated_time / n;
                if (run.iterations < 1 || !(r.seconds > 0))
                    problems.push_back(name + ": no iteration was timed");
                for (const auto& [key, c] : run.counters)
                    if (!(std::isfinite(c.value) && c.value != 0))
                        problems.push_back(name + ": counter " + key + " is " + std::to_string(c.value));
            }
            for (const auto& [key, c] : run.counters)
                r.counters[key] = c.value;
            results[name] = r;
        }
    }
};

// A benchmark's results by its name, with or without the arguments the library appends to it
// ("/iterations:1", "/manual_time", "/14"); the median when it ran repeatedly.
const BenchRun::Result* find(const BenchRun::Results& r, const std::string& name)
{
    auto endsWith = [](const std::string& key, const char* suffix) {
        const size_t n = std::strlen(suffix);
        return key.size() >= n && key.compare(key.size() - n, n, suffix) == 0;
    };
    const BenchRun::Result* found = nullptr;
    for (const auto& [key, result] : r) {
        if (key != name && key.rfind(name + "/", 0) != 0 && key.rfind(name + "_", 0) != 0)
            continue;
        if (endsWith(key, "_median"))
            return &result;
        if (!found && !endsWith(key, "_mean") && !endsWith(key, "_stddev") && !endsWith(key, "_cv"))
            found = &result;
    }
    return found;
}

} // namespace

void BenchRun::init(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            g_smoke = true;
        else
            argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    // Whatever the app's code keeps (settings, documents, the database) goes to a data folder of
    // this run's own, never to the user's.
    if (!std::getenv("ZARVO_HOME")) {
        static std::string home = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
        if (mkdtemp(home.data())) {
            setenv("ZARVO_HOME", home.c_str(), 1);
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(home, ignored);
            });
        }
    }
}

bool BenchRun::smoke() { return g_smoke; }

benchmark::internal::Benchmark* BenchRun::add(const std::string& name, std::function<void(benchmark::State&)> fn)
{
    return benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& state) { fn(state); });
}

void BenchRun::goal(const std::string& label, std::function<double(const Results&)> value, double most, double aim)
{
    goals().push_back({label, std::move(value), most, aim});
}

double BenchRun::ratio(const Results& r, const std::string& measured, const std::string& reference, bool cpu)
{
    const Result* m = find(r, measured);
    const Result* ref = find(r, reference);
    if (!m || !ref)
        return NAN;
    const double a = cpu ? m->cpuSeconds : m->seconds;
    const double b = cpu ? ref->cpuSeconds : ref->seconds;
    return b > 0 ? a / b : NAN;
}

double BenchRun::seconds(const Results& r, const std::string& benchmark)
{
    const Result* b = find(r, benchmark);
    return b ? b->seconds : NAN;
}

long BenchRun::statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

void BenchRun::resetPeakMemory()
{
    // Linux: writing 5 here sets the peak to the resident memory of the moment.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double BenchRun::counter(const Results& r, const std::string& benchmark, const std::string& name)
{
    const Result* b = find(r, benchmark);
    if (!b)
        return NAN;
    const auto c = b->counters.find(name);
    return c == b->counters.end() ? NAN : c->second;
}

int BenchRun::run(int argc, char** argv)
{
    // A smoke run times like a full one, the library choosing how many iterations, only for a
    // shorter while: a benchmark that breaks after some steps (state kept across iterations)
    // breaks in the smoke run too. Benchmarks that set their iterations keep them.
    std::vector<char*> args(argv, argv + argc);
    static char shortTime[] = "--benchmark_min_time=0.02";
    if (g_smoke)
        args.insert(args.begin() + 1, shortTime);
    // Only a run that picks some benchmarks may leave a goal unmeasured.
    const bool everyBenchmark = std::none_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_filter", std::strlen("--benchmark_filter")) == 0;
    });
    args.push_back(nullptr);
    argc = int(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    if (collector.runs == 0)
        collector.problems.push_back("no benchmark ran");
    for (const Goal& g : goals()) {
        const double v = g.value(collector.results);
        if (std::isnan(v)) {
            std::printf("goal  %-44s not measured in this run\n", g.label.c_str());
            // A goal that names a benchmark that is gone, or one whose benchmark stopped short of
            // its value, would never be measured again.
            if (g_smoke || everyBenchmark)
                collector.problems.push_back("goal " + g.label + " has nothing to measure");
            continue;
        }
        if (g_smoke) {   // tiny inputs say nothing about the goal
            std::printf("goal  %-44s %8.3f  (smoke run: not judged)\n", g.label.c_str(), v);
            continue;
        }
        const char* verdict = v <= g.most ? "met" : "MISSED";
        if (g.most <= 0)
            std::printf("ratio %-44s %8.3f  (no goal set)\n", g.label.c_str(), v);
        else if (g.aim > 0)
            std::printf("goal  %-44s %8.3f  (at most %.2f, aiming for %.2f: %s)\n", g.label.c_str(), v, g.most, g.aim, verdict);
        else
            std::printf("goal  %-44s %8.3f  (at most %.2f: %s)\n", g.label.c_str(), v, g.most, verdict);
    }
    // A full run fails as a smoke run does, for a benchmark's error or a goal left unmeasured;
    // the goals met or missed are not a pass or fail.
    for (const std::string& p : collector.problems)
        std::fprintf(stderr, "%s: %s\n", g_smoke ? "smoke check failed" : "run failed", p.c_str());
    return collector.problems.empty() ? 0 : 1;
}
