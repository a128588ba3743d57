#pragma once

#include <optional>
#include <string>
#include <vector>

#include "corpus/restart.hpp"
#include "inputs/failure.hpp"
#include "records/fitresult.hpp"
#include "records/motionstate.hpp"

// One fit as the module hands it out: the contour as fitted (after any
// unvoiced frames were dropped), the state it started from, and either the
// figures and curve or why it failed.
struct fitted {
    failure status = failure::none;
    // A refusal of the module's own (unvoiced frames); it stands in for
    // the status's message.
    std::string refusal;
    fitsummary figures;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> curve;
    // The state the fit started from, when it got so far.
    motionstate start;
    bool started = false;
    // How a syllable of fit_utterance started, and why when it restarted;
    // none for a fit that was not chained.
    std::optional<startdecision> chain;

    bool ok() const { return status == failure::none && refusal.empty(); }
};

// "ok", or the failure's message without its "ERROR: " prefix, as the
// table's status column holds it.
std::string statustext(const fitted& fit);

// The bytes `curvoro` writes into a result file for this fit. Needs ok().
std::string outputtext(const fitted& fit);
