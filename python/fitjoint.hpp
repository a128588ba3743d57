#pragma once

#include <optional>
#include <span>
#include <vector>

#include "fitcontours.hpp"
#include "fitted.hpp"

// The syllables of one utterance fitted jointly as curvoro-batch --joint
// fits them (joint/jointsearch.hpp): walked by the chain's rule, started
// from their chained fit in memory, the targets chosen together with the
// penalty's weight `penalty`. Each result's figures and curve are those of
// DIR/joint-output, its start the joint walk's.
std::vector<fitted> fitutterancejoint(std::span<const framespan> syllables, const fitsettings& settings,
                                      std::optional<double> maxgap, double penalty);
