#include "fitcontours.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "corpus/carriedstate.hpp"
#include "corpus/restart.hpp"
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
    fit.times = std::move(data.times);
    fit.values = std::move(data.observed);
    return fit;
}

fitted refused(std::string why)
{
    fitted fit;
    fit.refusal = std::move(why);
    return fit;
}

} // namespace

fitted fitframes(const framespan& frames, const fitsettings& settings)
{
    voicedcontour voiced = voicedframes(frames.times, frames.values, settings.unvoiced);
    if (!voiced.refusal.empty())
        return refused(std::move(voiced.refusal));
    const std::vector<float>& values = voiced.data.observed;
    const motionstate start =
        settings.start.value_or(motionstate{values.empty() ? 0.0f : values.front(), 0.0f, 0.0f});
    return fitvoiced(std::move(voiced.data), start, settings.config);
}

std::vector<fitted> fitutterance(std::span<const framespan> syllables, const fitsettings& settings,
                                 std::optional<double> maxgap)
{
    std::vector<fitted> fits;
    fits.reserve(syllables.size());
    std::optional<chainlink> before;
    for (const framespan& frames : syllables) {
        voicedcontour voiced = voicedframes(frames.times, frames.values, settings.unvoiced);
        const contour& data = voiced.data;
        // Without samples there are no times to compare, and the fit fails
        // whatever its start.
        const std::optional<float> firsttime =
            data.times.empty() ? std::nullopt : std::optional<float>(data.times.front());
        const float firstvalue = data.observed.empty() ? 0.0f : data.observed.front();
        const startdecision decided = decidestart(before, firsttime, maxgap);
        motionstate start{firstvalue, 0.0f, 0.0f};
        if (decided.kind == startkind::own && settings.start)
            start = *settings.start;
        else if (decided.kind == startkind::carried)
            start = carriedstate(before->finalstate);
        fitted fit;
        try {
            fit = voiced.refusal.empty() ? fitvoiced(std::move(voiced.data), start, settings.config)
                                         : refused(std::move(voiced.refusal));
        } catch (const std::bad_alloc&) {
            // The syllable fails as curvoro-batch's would; the next restarts.
            fit = fitted{};
            fit.status = failure::outofmemory;
        }
        fit.chain = decided;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        before = chainlink{!fit.ok(), fit.figures.finalstate, fit.times.empty() ? nan : fit.times.back()};
        fits.push_back(std::move(fit));
    }
    return fits;
}

bool fitmany(std::span<const framespan> contours, const fitsettings& settings, int threads,
             std::vector<fitted>& results, const std::function<bool()>& interrupted)
{
    results.assign(contours.size(), fitted{});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;

    // Contours are taken a block at a time: neighbouring results are then
    // mostly written by one thread, and the counter is seldom contended.
    const std::size_t block =
        std::clamp<std::size_t>(contours.size() / (16 * static_cast<std::size_t>(threads)), 1, 64);
    auto work = [&] {
        for (std::size_t first; !stop.load() && (first = next.fetch_add(block)) < contours.size();) {
            const std::size_t end = std::min(first + block, contours.size());
            for (std::size_t i = first; i < end; ++i) {
                try {
                    results[i] = fitframes(contours[i], settings);
                } catch (const std::bad_alloc&) {
                    results[i] = fitted{};
                    results[i].status = failure::outofmemory;
                }
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        --running;
        finished.notify_all();
    };

    // No more threads than contours: a thread without work would only start.
    const std::size_t wanted =
        std::min(static_cast<std::size_t>(threads), std::max<std::size_t>(contours.size(), 1));
    std::vector<std::thread> workers;
    auto joinall = [&] {
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        for (std::size_t t = 0; t < wanted; ++t) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                ++running;
            }
            workers.emplace_back(work);
        }
    } catch (...) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            --running;
        }
        stop.store(true);
        joinall();
        throw;
    }

    bool stopped = false;
    std::unique_lock<std::mutex> guard(lock);
    while (running > 0) {
        if (finished.wait_for(guard, std::chrono::milliseconds(100), [&] { return running == 0; }))
            break;
        guard.unlock();
        if (!stopped && interrupted()) {
            stopped = true;
            stop.store(true);
        }
        guard.lock();
    }
    guard.unlock();
    joinall();
    return !stopped;
}
