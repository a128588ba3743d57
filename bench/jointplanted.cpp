// jointplanted [UTTERANCES]: the joint fit against the chained one on
// utterances made from planted targets (tests/joint/plantedutterances.hpp,
// 1 Hz of noise, the extraction's Hz ranges): per kind of utterance the
// median and worst ratio of the joint total error to the chained one, and
// the share of syllables whose fitted target lies within one fine step
// (slope, height and rate each within 1) and within one coarse step
// (20, 5 and 10) of the planted one, chained and joint. Kinds: 3-6 and
// 20-50 syllables with rates of 15-60/s, and 3-6 syllables with rates of
// 4-12/s, whose syllables do not reach their targets.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "joint/chainfirst.hpp"
#include "joint/jointsearch.hpp"
#include "joint/plantedutterances.hpp"

namespace {

struct kind {
    const char* name;
    int fewest;
    int most;
    int slowest;
    int fastest;
    int utterances;
};

bool within(const target& fitted, const target& planted, float slope, float height, float rate)
{
    return std::fabs(fitted.slope - planted.slope) <= slope &&
           std::fabs(fitted.height - planted.height) <= height &&
           std::fabs(fitted.rate - planted.rate) <= rate;
}

} // namespace

int main(int argc, char** argv)
{
    const int scale = argc > 1 ? std::atoi(argv[1]) : 100;
    const kind kinds[] = {{"3-6 syllables, rates 15-60", 3, 6, 15, 60, scale},
                          {"20-50 syllables, rates 15-60", 20, 50, 15, 60, std::max(1, scale / 10)},
                          {"3-6 syllables, rates 4-12 (unreached)", 3, 6, 4, 12, scale}};
    std::printf("kind\tutterances\tsyllables\tmedian ratio\tworst ratio\tchained fine\tjoint fine\tchained "
                "coarse\tjoint coarse\tseconds chained\tseconds joint\n");
    std::uint64_t seed = 1;
    for (const kind& k : kinds) {
        std::vector<double> ratios;
        std::size_t syllables = 0, chainedfine = 0, jointfine = 0, chainedcoarse = 0, jointcoarse = 0;
        double chainseconds = 0.0, jointseconds = 0.0;
        for (int u = 0; u < k.utterances; ++u) {
            fixednoise draw(seed * 7919);
            plantedshape shape;
            shape.syllables = draw.whole(k.fewest, k.most);
            shape.fewestsamples = 10;
            shape.mostsamples = 30;
            shape.slowestrate = k.slowest;
            shape.fastestrate = k.fastest;
            const std::vector<plantedsyllable> utterance = plantutterance(seed++, shape);
            std::vector<jointsyllable> joint = jointsyllables(utterance);
            const auto start = std::chrono::steady_clock::now();
            const std::vector<chainedsyllable> chained = fitchain(joint, 0.03);
            const auto middle = std::chrono::steady_clock::now();
            const jointoutcome outcome = fitjoint(joint, {0.03, 0.0});
            const auto end = std::chrono::steady_clock::now();
            chainseconds += std::chrono::duration<double>(middle - start).count();
            jointseconds += std::chrono::duration<double>(end - middle).count();
            ratios.push_back(outcome.total / outcome.chainedtotal);
            for (std::size_t i = 0; i < utterance.size(); ++i) {
                if (chained[i].fit.status != failure::none)
                    continue;
                ++syllables;
                const target& planted = utterance[i].planted;
                chainedfine += within(chained[i].fit.figures.best, planted, 1, 1, 1);
                jointfine += within(outcome.parts[i].goal, planted, 1, 1, 1);
                chainedcoarse += within(chained[i].fit.figures.best, planted, 20, 5, 10);
                jointcoarse += within(outcome.parts[i].goal, planted, 20, 5, 10);
            }
        }
        std::sort(ratios.begin(), ratios.end());
        const auto share = [&](std::size_t n) {
            return 100.0 * static_cast<double>(n) / static_cast<double>(syllables);
        };
        std::printf("%s\t%d\t%zu\t%.4f\t%.4f\t%.1f%%\t%.1f%%\t%.1f%%\t%.1f%%\t%.2f\t%.2f\n", k.name,
                    k.utterances, syllables, ratios[ratios.size() / 2], ratios.back(), share(chainedfine),
                    share(jointfine), share(chainedcoarse), share(jointcoarse), chainseconds, jointseconds);
        std::fflush(stdout);
    }
}
