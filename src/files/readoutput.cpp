/*
 * Loads a saved result back into memory: nine leading numbers, the last of them the sample count,
 * then that many pairs of time and curve value.
 */
#include "files/readoutput.hpp"

#include "files/reservation.hpp"

std::optional<savedresult> readoutput(std::FILE* stream)
{
    savedresult result;
    int count = 0;
    const int fields =
        std::fscanf(stream, "%f %f %f %f %f %f %f %f %d", &result.best.slope, &result.best.height,
                    &result.best.rate, &result.finalstate.level, &result.finalstate.velocity,
                    &result.finalstate.acceleration, &result.rmse, &result.correlation, &count);
    // Anything but nine conversions means a short or malformed header, and count can be relied on
    // only after this test.
    if (fields != 9 || count < 1)
        return std::nullopt;

    const std::size_t room = reservedsamples(count);
    result.times.reserve(room);
    result.curve.reserve(room);
    for (int i = 0; i < count; ++i) {
        float time = 0.0f;
        float value = 0.0f;
        // One incomplete pair discards the whole result, so both vectors of a returned result hold
        // exactly count values.
        if (std::fscanf(stream, "%f %f", &time, &value) != 2)
            return std::nullopt;
        result.times.push_back(time);
        result.curve.push_back(value);
    }
    return result;
}
