// learnwarm LIST [JOBS [REPLICATES]]
//
// What a bootstrap of curvoro-learn costs per replicate: learns the
// targets of LIST's `tone` categories (Hz ranges, slopes -400..400 Hz/s, as
// bench/learnbench.sh) from the chained fits, then REPLICATES times (default
// 3) draws as many utterances as the list has, with replacement (a fixed
// seed), and learns them again starting from the whole list's targets, as
// a replicate does. Prints the time of each stage and the targets.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/learntargets.hpp"
#include "learn/predictcorpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"

namespace {

using clock = std::chrono::steady_clock;

double secondssince(clock::time_point start)
{
    return std::chrono::duration<double>(clock::now() - start).count();
}

void printtargets(const corpus& data, const learnoutcome& learnt)
{
    for (std::size_t c = 0; c < learnt.targets.size(); ++c)
        if (learnt.targets[c])
            std::printf("  %s\t%.0f\t%.0f\t%.0f\n", data.categories[c].front().c_str(),
                        static_cast<double>(learnt.targets[c]->slope),
                        static_cast<double>(learnt.targets[c]->height),
                        static_cast<double>(learnt.targets[c]->rate));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: learnwarm LIST [JOBS [REPLICATES]]\n");
        return 2;
    }
    const int jobs = argc > 2 ? std::atoi(argv[2]) : 2;
    const int replicates = argc > 3 ? std::atoi(argv[3]) : 3;
    std::FILE* stream = std::fopen(argv[1], "r");
    if (stream == nullptr) {
        std::fprintf(stderr, "learnwarm: %s: cannot read the list\n", argv[1]);
        return 1;
    }
    listreading list = readrunlist(stream);
    std::fclose(stream);
    corpusreading reading = readcorpus(std::move(list.list), {"tone"}, jobs);
    if (!reading.error.empty()) {
        std::fprintf(stderr, "learnwarm: %s\n", reading.error.c_str());
        return 1;
    }
    const corpus& data = reading.data;
    learnsettings settings;
    settings.ranges = defaultranges(listunit{});
    settings.ranges.slopemin = -400.0f;
    settings.ranges.slopemax = 400.0f;
    settings.jobs = jobs;

    const clock::time_point start = clock::now();
    const std::vector<chainedfit> fits = chainedfits(data, settings.ranges, settings.maxgap, jobs);
    const double fitting = secondssince(start);
    const learnoutcome whole = learntargets(data, allutterances(data), fits, settings);
    std::printf("%zu syllables, -j %d: chained fits %.2f s, learning %.2f s, %d passes\n",
                data.syllables.size(), jobs, fitting, secondssince(start) - fitting, whole.passes);
    printtargets(data, whole);

    std::mt19937 random(1);
    std::uniform_int_distribution<std::size_t> draw(0, data.utterances.size() - 1);
    settings.start = whole.targets;
    for (int r = 0; r < replicates; ++r) {
        std::vector<std::size_t> drawn(data.utterances.size());
        for (std::size_t& u : drawn)
            u = draw(random);
        const clock::time_point replicate = clock::now();
        const learnoutcome learnt = learntargets(data, drawn, fits, settings);
        std::printf("replicate %d: %.2f s from the whole list's targets, %d passes\n", r + 1,
                    secondssince(replicate), learnt.passes);
        printtargets(data, learnt);
    }
    return 0;
}
