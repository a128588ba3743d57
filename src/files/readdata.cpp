/*
 * Reads a contour from a stream in two stages: the header with its count, then that many records.
 * The first stage leaves the stream where the records start, and a scanner that reads ahead in
 * blocks takes over from there, so the stream's position no longer marks the next record.
 */
#include "files/readdata.hpp"

#include <array>

#include "files/recordscanner.hpp"
#include "files/reservation.hpp"

namespace {

constexpr int headerlines = 6;
constexpr int minimumsamples = 3;

} // namespace

std::optional<int> readdatacount(std::FILE* stream)
{
    // fgets with 512 bytes takes at most 511 characters, so a longer line
    // uses up more than one of the six header reads.
    std::array<char, 512> line{};
    // The results go unchecked because a stream that ends within the header fails at the count
    // below.
    for (int i = 0; i < headerlines; ++i)
        std::fgets(line.data(), static_cast<int>(line.size()), stream);

    int count = 0;
    if (std::fscanf(stream, "%d\n", &count) != 1)
        return std::nullopt;
    return count;
}

datareading readdata(std::FILE* stream)
{
    datareading reading;
    const std::optional<int> stated = readdatacount(stream);
    if (!stated) {
        reading.status = datastatus::nocount;
        return reading;
    }
    const int count = *stated;
    if (count < minimumsamples) {
        reading.status = datastatus::toofewsamples;
        return reading;
    }

    contour& data = reading.data;
    const std::size_t room = reservedsamples(count);
    data.times.reserve(room);
    data.observed.reserve(room);
    recordscanner records(stream);
    for (int i = 0; i < count; ++i) {
        float time = 0.0f;
        float value = 0.0f;
        if (!records.next(time, value)) {
            reading.status = datastatus::shortrecords;
            // Samples read before the failing record stay in the reading, so the status has to be
            // looked at before the data.
            return reading;
        }
        data.times.push_back(time);
        data.observed.push_back(value);
    }
    return reading;
}
