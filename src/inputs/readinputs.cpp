/*
 * Fills one runinputs step by step; a step that fails sets the status and returns what has been
 * gathered so far. The data reader's own status is translated by datafailure.
 */
#include "inputs/readinputs.hpp"

#include "files/readconfig.hpp"
#include "files/readdata.hpp"
#include "fit/rangelimits.hpp"
#include "inputs/composepath.hpp"

failure datafailure(datastatus status)
{
    switch (status) {
    case datastatus::ok:
        return failure::none;
    case datastatus::nocount:
        return failure::datanocount;
    case datastatus::toofewsamples:
        return failure::datatoofew;
    case datastatus::shortrecords:
        return failure::datashort;
    }
    return failure::datashort;
}

runinputs readinputs(std::string_view directory)
{
    runinputs inputs;
    inputs.configstream = openfile(composepath(directory, "config"), "r");
    if (!inputs.configstream) {
        inputs.status = failure::configmissing;
        return inputs;
    }
    // Opened before the config is read, so a missing data file is reported even when the config is
    // short as well.
    inputs.datastream = openfile(composepath(directory, "data"), "r");
    if (!inputs.datastream) {
        inputs.status = failure::datamissing;
        return inputs;
    }

    const std::optional<fitconfig> config = readconfig(inputs.configstream.get());
    if (!config) {
        inputs.status = failure::configshort;
        return inputs;
    }
    // Checked before the config is stored, so after configranges the result still holds a default
    // config.
    if (!rangeswithinlimits(*config)) {
        inputs.status = failure::configranges;
        return inputs;
    }
    inputs.config = *config;

    datareading reading = readdata(inputs.datastream.get());
    inputs.status = datafailure(reading.status);
    // Moved in whatever the status, so callers must check the status before using the samples.
    inputs.data = std::move(reading.data);
    return inputs;
}
