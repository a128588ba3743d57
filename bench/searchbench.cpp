// The grid search, plain (qta then sse per candidate) against fast, on
// contours of 40 to 100,000 samples, and the reading of a long data file.
// After the runs a table gives each workload's ratio, the share of
// candidates the bound skipped, and the time per candidate-sample, both
// nominal and per candidate-sample the kernel scored to the end.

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
    // The plain search on the longest contour takes seconds: once only.
    bool plainonce = false;
};

constexpr fitconfig narrow{-200, 200, -20, 20, 0, 60, 0, {190, 0, 0}};
const workload workloads[] = {
    {"a_40_samples", 40, narrow},
    {"b_300_samples", 300, narrow},
    {"c_1000_samples", 1000, {-400, 400, -50, 50, 0, 100, 0, {190, 0, 0}}},
    {"d_10000_samples", 10000, narrow},
    {"e_100000_samples", 100000, narrow, true},
};

// A pitch-like contour: a model curve at 10 ms steps with a little noise.
contour syllable(int samples)
{
    std::mt19937 engine(42);
    std::normal_distribution<float> noise(0.0f, 0.8f);
    contour data;
    for (int i = 0; i < samples; ++i)
        data.times.push_back(static_cast<float>(i) * 0.01f);
    // A gentle declination, spread over the longest contours so that they
    // stay in a voice's range.
    const float duration = data.times.back();
    const float slope = duration <= 10.0f ? -10.0f : -100.0f / duration;
    data.observed = qta(data.times, {slope, 215, 28}, {190, 0, 0});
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
    const lanekernel kernel = bestlanekernel();
    scoringcounts counts;
    for (auto _ : state) {
        counts = {};
        const searchoutcome outcome =
            fast ? searchtarget(w.config, data,
                                [&](const searchframe& frame, const searchgrid& grid, searchbest& best) {
                                    fastscoregrid(frame, grid, best, kernel, &counts);
                                })
                 : searchtarget(w.config, data, scoregrid);
        benchmark::DoNotOptimize(outcome);
    }
    const double work = candidates(w, data) * w.samples;
    if (fast) {
        state.counters["skipped"] = 1.0 - counts.scored / counts.candidates;
        state.counters["ns_per_full_cand_sample"] =
            benchmark::Counter(counts.completed * w.samples,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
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
            for (const auto& [counter, value] : run.counters)
                counters[name][counter] = value.value;
        }
    }

    void summarise() const
    {
        const double ghz = benchmark::CPUInfo::Get().cycles_per_second / 1e9;
        std::printf("\nfast search, cycles at %.2f GHz per candidate-sample: nominal, and per one the kernel "
                    "scored to the end\n",
                    ghz);
        std::printf(
            "workload           plain/fast   skipped   ns nominal   cycles nominal   cycles scored\n");
        for (const workload& w : workloads) {
            const std::string plain = std::string("search/") + w.name + "/plain";
            const std::string fast = std::string("search/") + w.name + "/fast";
            if (times.count(plain) == 0 || times.count(fast) == 0)
                continue;
            const std::map<std::string, double>& c = counters.at(fast);
            const double ns = c.at("ns_per_cand_sample") * 1e9;
            std::printf("%-18s %9.1fx   %6.3f%%   %10.4f   %14.3f   %13.2f\n", w.name,
                        times.at(plain) / times.at(fast), 100.0 * c.at("skipped"), ns, ns * ghz,
                        c.at("ns_per_full_cand_sample") * 1e9 * ghz);
        }
    }

  private:
    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> counters;
};

} // namespace

int main(int argc, char** argv)
{
    for (const workload& w : workloads) {
        benchmark::internal::Benchmark* plain = benchmark::RegisterBenchmark(
            (std::string("search/") + w.name + "/plain").c_str(), searchbench, w, false);
        plain->Unit(benchmark::kMillisecond);
        if (w.plainonce)
            plain->Iterations(1)->Repetitions(1);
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
