// The grid search, plain (qta then sse per candidate) against fast, on three
// workloads, and the reading of a long data file. After the runs a table
// gives each workload's ratio and the time per candidate-sample.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/filehandle.hpp"
#include "files/readdata.hpp"
#include "fit/fastscoregrid.hpp"
#include "fit/searchgrid.hpp"
#include "fit/searchtarget.hpp"
#include "model/qta.hpp"

namespace {

struct workload {
    const char* name;
    int samples;
    fitconfig config;
};

const workload workloads[] = {
    {"a_40_samples", 40, {-200, 200, -20, 20, 0, 60, 0, {190, 0, 0}}},
    {"b_300_samples", 300, {-200, 200, -20, 20, 0, 60, 0, {190, 0, 0}}},
    {"c_1000_samples", 1000, {-400, 400, -50, 50, 0, 100, 0, {190, 0, 0}}},
};

// A pitch-like contour: a model curve at 10 ms steps with a little noise.
contour syllable(int samples)
{
    std::mt19937 engine(42);
    std::normal_distribution<float> noise(0.0f, 0.8f);
    contour data;
    for (int i = 0; i < samples; ++i)
        data.times.push_back(static_cast<float>(i) * 0.01f);
    // A gentle declination keeps even the ten-second contour in a voice's range.
    data.observed = qta(data.times, {-10, 215, 28}, {190, 0, 0});
    for (float& value : data.observed)
        value += noise(engine);
    return data;
}

// Candidates scored by one whole search: the coarse grid and the fine grid
// around the coarse best.
double candidates(const workload& w, const contour& data)
{
    const searchframe frame = makesearchframe(w.config, data.times, data.observed);
    const searchgrid coarse = coarsegrid(w.config, frame.levelslope);
    searchbest best{{}, 1e20f};
    scoregrid(frame, coarse, best);
    const searchgrid fine = finegrid(w.config, frame.levelslope, best.point);
    auto count = [](const searchgrid& g) {
        return static_cast<double>(g.slopes.size() * g.offsets.size() * g.rates.size());
    };
    return count(coarse) + count(fine);
}

void searchbench(benchmark::State& state, const workload& w, bool fast)
{
    const contour data = syllable(w.samples);
    for (auto _ : state) {
        const searchoutcome outcome =
            fast ? searchtarget(w.config, data) : searchtarget(w.config, data, scoregrid);
        benchmark::DoNotOptimize(outcome);
    }
    const double work = candidates(w, data) * w.samples;
    state.counters["cand_samples"] = work;
    state.counters["ns_per_cand_sample"] =
        benchmark::Counter(work, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(fast ? "fast" : "plain");
}

void readbench(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "curvoro-bench-data";
    {
        std::FILE* out = std::fopen(path.c_str(), "w");
        std::fputs("h\nh\nh\nh\nh\nh\n1000000\n", out);
        for (int i = 0; i < 1000000; ++i)
            std::fprintf(out, "%d s V %.2f %.2f\n", i + 1, i * 0.01, 200.0 + (i % 97) * 0.1);
        std::fclose(out);
    }
    for (auto _ : state) {
        const filehandle stream = openfile(path.string(), "r");
        const datareading reading = readdata(stream.get());
        benchmark::DoNotOptimize(reading.data.times.data());
        if (reading.data.samplecount() != 1000000)
            state.SkipWithError("short read");
    }
    std::filesystem::remove(path);
}

// Collects the median (or, without repetitions, the only) time of every
// benchmark to print the ratios at the end.
class ratioreporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.function_name;
            times[name] = run.GetAdjustedRealTime();
            const auto found = run.counters.find("ns_per_cand_sample");
            if (found != run.counters.end())
                percandsample[name] = found->second.value;
        }
    }

    void summarise() const
    {
        const double ghz = benchmark::CPUInfo::Get().cycles_per_second / 1e9;
        std::printf(
            "\nworkload          plain/fast   fast ns/cand-sample   fast cycles/cand-sample (%.2f GHz)\n",
            ghz);
        for (const workload& w : workloads) {
            const std::string plain = std::string("search/") + w.name + "/plain";
            const std::string fast = std::string("search/") + w.name + "/fast";
            if (times.count(plain) == 0 || times.count(fast) == 0)
                continue;
            const double ns = percandsample.at(fast) * 1e9;
            std::printf("%-17s %9.1fx   %19.3f   %23.2f\n", w.name, times.at(plain) / times.at(fast), ns,
                        ns * ghz);
        }
    }

  private:
    std::map<std::string, double> times;
    std::map<std::string, double> percandsample;
};

} // namespace

int main(int argc, char** argv)
{
    for (const workload& w : workloads) {
        benchmark::RegisterBenchmark((std::string("search/") + w.name + "/plain").c_str(), searchbench, w,
                                     false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("search/") + w.name + "/fast").c_str(), searchbench, w,
                                     true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("read/one_million_samples", readbench)->Unit(benchmark::kMillisecond);

    // This machine's timings wander by some 15% from run to run: by default
    // each benchmark runs five times and the medians are compared.
    std::vector<char*> arguments(argv, argv + argc);
    bool repeated = false;
    for (int i = 1; i < argc; ++i)
        repeated = repeated || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!repeated) {
        arguments.push_back(repetitions.data());
        arguments.push_back(aggregates.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    ratioreporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
