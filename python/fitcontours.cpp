/*
 * Fits contours held in memory: one alone, the syllables of one utterance in a chain, or many
 * spread over threads. A contour is first cut down to its voiced frames and then fitted from a
 * start state; a refusal skips the fit and is kept in the result. In a chain each successful fit
 * leaves its final state and last time for the next syllable. In a batch the workers take blocks
 * of units from an atomic counter and write to result slots of their own, while the calling thread
 * waits and polls for an interruption. The workers set the C locale themselves; a direct caller of
 * the utterance fit has to hold it.
 */
#include "fitcontours.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "clocale.hpp"
#include "corpus/chainwalk.hpp"
#include "driver/fitcontour.hpp"

namespace {

fitted fitvoiced(contour data, const motionstate& start, const fitconfig& ranges)
{
    fitted fit;
    fit.start = start;
    fit.started = !data.observed.empty();
    fitconfig config = ranges;
    config.initial = start;
    contourfit result = fitcontour(config, data);
    fit.status = result.status;
    fit.figures = result.figures;
    fit.curve = std::move(result.curve);
    // The vectors are moved out after fitcontour has read them, and a failed fit keeps its samples
    // too.
    fit.times = std::move(data.times);
    fit.values = std::move(data.observed);
    return fit;
}

// The status stays failure::none here, so the nonempty text alone makes ok() false.
fitted refused(std::string why)
{
    fitted fit;
    fit.refusal = std::move(why);
    return fit;
}

// A syllable without memory for its fit fails as curvoro-batch's would;
// the next one restarts.
fitted outofmemory()
{
    fitted fit;
    fit.status = failure::outofmemory;
    return fit;
}

} // namespace

fitted fitframes(const framespan& frames, const fitsettings& settings)
{
    voicedcontour voiced = voicedframes(frames.times, frames.values, settings.unvoiced);
    if (!voiced.refusal.empty())
        return refused(std::move(voiced.refusal));
    // This refers into voiced.data, so the start must be worked out before the contour is moved
    // away below. Without a start in the settings, values 5.0, 5.2 start at level 5.0 at rest; an
    // empty contour starts at 0.
    const std::vector<float>& values = voiced.data.observed;
    const motionstate start =
        settings.start.value_or(motionstate{values.empty() ? 0.0f : values.front(), 0.0f, 0.0f});
    return fitvoiced(std::move(voiced.data), start, settings.config);
}

std::vector<fitted> fitutterance(std::span<const framespan> syllables, const fitsettings& settings,
                                 std::optional<double> maxgap)
{
    std::vector<fitted> fits(syllables.size());
    // The syllable the walk looks at: its opening is asked right before its
    // step, so one contour is held at a time.
    voicedcontour voiced;
    // Carries a failed allocation from the opening callback to the step callback of the same
    // syllable; it is reset for each syllable.
    bool nomemory = false;
    std::optional<chainlink> before;
    walkchain(
        0, syllables.size(), before, maxgap,
        [&](std::size_t i) -> std::optional<syllableopening> {
            nomemory = false;
            try {
                voiced = voicedframes(syllables[i].times, syllables[i].values, settings.unvoiced);
            } catch (const std::bad_alloc&) {
                // An assignment that throws would leave the previous syllable's remains here. The
                // empty contour makes the opening nullopt.
                voiced = voicedcontour{};
                nomemory = true;
            }
            const contour& data = voiced.data;
            // Without samples there are no times to compare, and the fit
            // fails whatever its start.
            if (data.times.empty())
                return std::nullopt;
            return syllableopening{data.times.front(), data.observed.front()};
        },
        [&](std::size_t i, const chainstart& start, chainlink& leaves) {
            // The settings' start replaces the walk's state for the kind `own` alone; a carried or
            // restarted syllable keeps the state the walk chose.
            const motionstate from =
                start.decision.kind == startkind::own && settings.start ? *settings.start : start.state;
            fitted& fit = fits[i];
            try {
                // Memory is asked about first: the emptied contour has no refusal and would
                // otherwise be fitted as one without samples.
                fit = nomemory                 ? outofmemory()
                      : voiced.refusal.empty() ? fitvoiced(std::move(voiced.data), from, settings.config)
                                               : refused(std::move(voiced.refusal));
            } catch (const std::bad_alloc&) {
                fit = outofmemory();
            }
            // Set after the fit, since the assignments above replace the whole object.
            fit.chain = start.decision;
            if (fit.ok())
                leaves = chainlink{false, fit.figures.finalstate, fit.times.back()};
            return true;
        });
    return fits;
}

bool fitmany(std::span<const framespan> contours, const fitsettings& settings,
             const std::optional<utterancebounds>& chained, int threads, std::vector<fitted>& results,
             const std::function<bool()>& interrupted)
{
    // Sized before a thread starts and not resized while they run, so workers can write to their
    // own elements without the lock, which guards `running`.
    results.assign(contours.size(), fitted{});
    // The units a thread takes: contours alone, or whole utterances.
    const std::size_t units = chained ? chained->bounds.size() - 1 : contours.size();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;

    const auto fitunit = [&](std::size_t u) {
        if (!chained) {
            try {
                results[u] = fitframes(contours[u], settings);
            } catch (const std::bad_alloc&) {
                results[u] = outofmemory();
            }
            return;
        }
        const std::size_t first = chained->bounds[u];
        const std::size_t end = chained->bounds[u + 1];
        try {
            std::vector<fitted> fits =
                fitutterance(contours.subspan(first, end - first), settings, chained->maxgap);
            std::move(fits.begin(), fits.end(), results.begin() + static_cast<std::ptrdiff_t>(first));
        } catch (const std::bad_alloc&) {
            // Not even the utterance's results fitted in memory.
            for (std::size_t i = first; i < end; ++i)
                results[i] = outofmemory();
        }
    };
    // Units are taken a block at a time: neighbouring results are then
    // mostly written by one thread, and the counter is seldom contended.
    const std::size_t block =
        std::clamp<std::size_t>(units / (16 * static_cast<std::size_t>(threads)), 1, chained ? 1 : 64);
    auto work = [&] {
        // Each thread in the C locale, as fit_utterance's caller.
        const clocalescope clocale;
        // With 1000 lone contours on 4 threads a block is 1000 / 64 = 15 units, so threads get 0
        // to 14, 15 to 29 and so on, the last block being cut at 1000. `stop` is read between
        // blocks, so a block once taken is finished.
        for (std::size_t first; !stop.load() && (first = next.fetch_add(block)) < units;) {
            const std::size_t end = std::min(first + block, units);
            for (std::size_t u = first; u < end; ++u)
                fitunit(u);
        }
        const std::lock_guard<std::mutex> guard(lock);
        // Lowered under the lock, so the waiting caller cannot miss the change between testing the
        // count and going to sleep.
        --running;
        finished.notify_all();
    };

    // No more threads than units: a thread without work would only start.
    const std::size_t wanted = std::min(static_cast<std::size_t>(threads), std::max<std::size_t>(units, 1));
    std::vector<std::thread> workers;
    auto joinall = [&] {
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        for (std::size_t t = 0; t < wanted; ++t) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                // Counted before the thread exists; a quick worker could otherwise lower the count
                // before it was raised.
                ++running;
            }
            workers.emplace_back(work);
        }
    } catch (...) {
        {
            // The thread that could not be made will not run `work`, so its count is taken back
            // here.
            const std::lock_guard<std::mutex> guard(lock);
            --running;
        }
        // The workers already started must be told to stop and then joined, because destroying a
        // joinable std::thread ends the program.
        stop.store(true);
        joinall();
        throw;
    }

    bool stopped = false;
    std::unique_lock<std::mutex> guard(lock);
    while (running > 0) {
        if (finished.wait_for(guard, std::chrono::milliseconds(100), [&] { return running == 0; }))
            break;
        // Workers need this lock to report their end, so it is not held while `interrupted` runs,
        // which may take long.
        guard.unlock();
        // Once it has answered true it is not asked again; the loop then just waits for the
        // workers to end.
        if (!stopped && interrupted()) {
            stopped = true;
            stop.store(true);
        }
        guard.lock();
    }
    guard.unlock();
    joinall();
    // After a stop, slots that were not reached still hold default results, so the vector is not
    // to be used as a whole.
    return !stopped;
}
