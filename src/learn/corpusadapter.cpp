/*
 * Forwards questions about lists, starts and carried states to the corpus layer and translates
 * between its types and the ones declared for learn/. The start reason here folds the layer's
 * start kind and restart reason into one value: startafter merges the two, and the two name
 * functions split them again into text.
 */
#include "learn/corpusadapter.hpp"

#include "corpus/carriedstate.hpp"
#include "corpus/listcolumns.hpp"
#include "corpus/restart.hpp"
#include "corpus/utterancelist.hpp"

// The corpus layer's rules under the names learn/ uses: the one utterance
// rule, restart function and carried state of every program that chains.

bool oneutterance(const std::string& before, const std::string& next)
{
    return sameutterance(before, next);
}

std::vector<std::string> splitlistfields(std::string_view line)
{
    return splitfields(line);
}

std::vector<std::string> listcolumnnames(const std::vector<std::string>& header,
                                         const std::vector<std::string_view>& own)
{
    return copiedcolumnnames(header, own);
}

std::string_view startkindname(startreason reason)
{
    // The four restart reasons share the default branch and so one name.
    switch (reason) {
    case startreason::own:
        return startname(startkind::own);
    case startreason::carried:
        return startname(startkind::carried);
    default:
        return startname(startkind::restarted);
    }
}

std::string_view restartreasonname(startreason reason)
{
    switch (reason) {
    case startreason::failed:
        return reasonname(restartreason::failed);
    case startreason::nonfinite:
        return reasonname(restartreason::nonfinite);
    case startreason::gap:
        return reasonname(restartreason::gap);
    case startreason::backward:
        return reasonname(restartreason::backward);
    // Own and carried starts have no restart reason and land here.
    default:
        return reasonname(restartreason::none);
    }
}

startreason startafter(const std::optional<predecessor>& before, float firsttime,
                       std::optional<double> maxgap)
{
    std::optional<chainlink> link;
    // An absent predecessor must stay an absent link: a link marked failed stands for a syllable
    // without a curve, not for the beginning of an utterance.
    if (before)
        link = chainlink{before->failed, before->finalstate, before->lasttime};
    const startdecision decision = decidestart(link, firsttime, maxgap);
    switch (decision.kind) {
    case startkind::own:
        return startreason::own;
    case startkind::carried:
        return startreason::carried;
    case startkind::restarted:
        break;
    }
    // Only a restart gets this far. A reason without a case of its own, the failed one included,
    // comes out as failed.
    switch (decision.reason) {
    case restartreason::nonfinite:
        return startreason::nonfinite;
    case restartreason::backward:
        return startreason::backward;
    case restartreason::gap:
        return startreason::gap;
    default:
        return startreason::failed;
    }
}

motionstate carriedbytext(const motionstate& finalstate)
{
    return carriedstate(finalstate);
}

std::optional<double> listmaxgap(bool asked, std::optional<double> given)
{
    return chainmaxgap(asked, given);
}
