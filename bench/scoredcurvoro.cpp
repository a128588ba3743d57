// curvoro with a chosen scoring of each grid, for the instruction counts of
// countbench.sh: scoredcurvoro SCORING DIRECTORY, where SCORING is "plain"
// (qta then sse for every candidate) or a lane kernel this processor can
// run ("baseline", "avx2"), optionally with "/bounded" or "/inorder" to
// score every phase that way instead of as the search chooses. Otherwise
// the run is curvoro's own. scoredcurvoro --kernels lists the kernels, one
// a line.

#include <cstdio>
#include <string_view>

#include "driver/commandline.hpp"
#include "driver/fitdirectory.hpp"
#include "fit/fastscoregrid.hpp"
#include "inputs/failure.hpp"

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--kernels") {
        for (const namedkernel& kernel : runnablelanekernels())
            std::printf("%.*s\n", static_cast<int>(kernel.name.size()), kernel.name.data());
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: scoredcurvoro plain|KERNEL[/bounded|/inorder] DIRECTORY | --kernels\n", stderr);
        return 2;
    }
    const std::string_view scoring = argv[1];
    gridscorer score = scoregrid;
    bool known = scoring == "plain";
    const std::size_t slash = scoring.find('/');
    const std::string_view name = scoring.substr(0, slash);
    const std::string_view way = slash == std::string_view::npos ? "" : scoring.substr(slash + 1);
    const scoringpath path = way == "bounded"   ? scoringpath::bounded
                             : way == "inorder" ? scoringpath::inorder
                                                : scoringpath::chosen;
    for (const namedkernel& kernel : runnablelanekernels()) {
        if (kernel.name != name || (path == scoringpath::chosen && !way.empty()))
            continue;
        known = true;
        score = fastscorer(kernel.kernel, path);
    }
    if (!known) {
        std::fprintf(stderr, "scoredcurvoro: no scoring named %s here\n", argv[1]);
        return 2;
    }
    const failure reason = fitdirectory(argv[2], resultwriting::inplace, score).status;
    if (reason != failure::none)
        return failwith(failuremessage(reason));
    return 0;
}
