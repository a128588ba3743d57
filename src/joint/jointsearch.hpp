#pragma once

// The joint fit of one utterance: all its targets chosen together to
// minimise the utterance's objective, the sum in list order (in double) of
// each fitted syllable's term, its float error as curvoro computes it plus
// its weighted penalty (jointpenalty.hpp), every syllable started as the
// one walk along an utterance decides (corpus/chainwalk.hpp) from the
// targets before it. docs/joint.md describes the search and what it
// guarantees.

#include <cstddef>
#include <span>
#include <vector>

#include "fit/lanekernel.hpp"
#include "joint/jointsyllable.hpp"

// Starts from the chained targets (each syllable's `chained` point), so the
// objective never ends above theirs, and moves one syllable's target at a
// time to the point of its fine grid (syllablegrid.hpp: windowof around it
// with the coarse steps, within its grid) that lowers the objective most,
// the others held, sweep after sweep along the utterance, until a sweep
// over every syllable's whole fine grid moves none: then no single move
// lowers it. Sweeps over the moves of two steps come first, until they
// stall. Deterministic: every candidate is scored exactly, in a
// fixed order, on one thread; `kernel` scores the candidates' own errors
// (every kernel gives the same bits).
jointoutcome fitjoint(std::span<const jointsyllable> syllables, const jointsettings& settings,
                      lanekernel kernel);

// The same with the fastest kernel of this processor.
jointoutcome fitjoint(std::span<const jointsyllable> syllables, const jointsettings& settings);

// The objective of the targets at `points` (one per syllable; a syllable
// without a chained fit fails whatever its point), walked as fitjoint
// walks: every part and the total, and the chained targets' total.
jointoutcome scorejoint(std::span<const jointsyllable> syllables, std::span<const gridpoint> points,
                        const jointsettings& settings);

// The totals with syllable k's target at each of `moves` in turn, the
// others at `points`, each walked in full as scorejoint walks: for trying
// every move of a fit.
std::vector<double> scoremoves(std::span<const jointsyllable> syllables, std::span<const gridpoint> points,
                               std::size_t k, std::span<const gridpoint> moves,
                               const jointsettings& settings);
