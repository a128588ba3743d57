// chainedfitstable LIST: curvoro-learn's chained per-syllable fits of a run
// list, as a table, for the test that runs the same utterances through
// every route. The list's unit and scale columns choose the ranges (as
// curvoro-learn chooses them) and the gap limit is the default. One row
// per list row: dir, chain, restart, then slope, height, rate and the
// start state in the result file's form ("%f"), empty when not found.

#include <cstdio>
#include <string>

#include "corpus/restart.hpp"
#include "files/filehandle.hpp"
#include "files/writeoutput.hpp"
#include "learn/chainedfits.hpp"
#include "learn/corpus.hpp"
#include "learn/runlist.hpp"
#include "learn/units.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: chainedfitstable LIST\n", stderr);
        return 2;
    }
    listreading reading;
    {
        const filehandle stream = openfile(argv[1], "r");
        if (!stream) {
            std::fprintf(stderr, "chainedfitstable: cannot read %s\n", argv[1]);
            return 1;
        }
        reading = readrunlist(stream.get());
    }
    const unitreading unit = readunit(reading.list);
    if (!reading.error.empty() || !unit.error.empty()) {
        std::fprintf(stderr, "chainedfitstable: %s%s\n", reading.error.c_str(), unit.error.c_str());
        return 1;
    }
    const corpusreading read = readcorpus(reading.list, {}, 1);
    const corpus& data = read.data;
    const std::vector<chainedfit> fits =
        chainedfits(data, defaultranges(unit.unit), chainmaxgap(false, std::nullopt), 3);
    std::fputs("dir\tchain\trestart\tslope\theight\trate\tstartlevel\tstartvelocity\tstartacceleration\n",
               stdout);
    for (std::size_t row = 0; row < fits.size(); ++row) {
        const chainedfit& fit = fits[row];
        std::string line = data.list.rows[row][0];
        line += '\t';
        line += startname(fit.start.kind);
        line += '\t';
        line += reasonname(fit.start.reason);
        for (const float value : {fit.best.slope, fit.best.height, fit.best.rate, fit.initial.level,
                                  fit.initial.velocity, fit.initial.acceleration})
            line += '\t' + (fit.found ? resultnumber(value) : std::string());
        line += '\n';
        std::fputs(line.c_str(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
