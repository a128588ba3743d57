/*
 * Pairs the start that decidestart chooses for a syllable with the state it begins from: the
 * previous link's final state, or the first observed value at rest.
 */
#include "corpus/chainwalk.hpp"

#include "corpus/carriedstate.hpp"

chainstart startafter(const std::optional<chainlink>& before, const std::optional<syllableopening>& opening,
                      std::optional<double> maxgap)
{
    chainstart start;
    start.decision = decidestart(before, opening ? std::optional<float>(opening->firsttime) : std::nullopt,
                                 maxgap);
    // decidestart answers carried only when there is a link before, so before can be dereferenced
    // here.
    if (start.decision.kind == startkind::carried)
        start.state = carriedstate(before->finalstate);
    else
        start.state = motionstate{opening ? opening->firstvalue : 0.0f, 0.0f, 0.0f};
    return start;
}
