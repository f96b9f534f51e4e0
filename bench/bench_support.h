// What the benchmarks share: timing a reference in the same run, reporting the measured
// work against each reference as counters, and test pictures.
#pragma once

#include "imaging/bitmap24.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

// Nanoseconds one call of work takes, from repeating it for at least 20 ms.
template <class Work> double ReferenceNanoseconds(Work &&work)
{
    long repetitions = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
        for (int i = 0; i < 16; ++i, ++repetitions) {
            work();
            benchmark::ClobberMemory();
        }
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(20));
    return std::chrono::duration<double, std::nano>(elapsed).count() / double(repetitions);
}

struct Reference {
    std::string name; // counters "<name>_ns" and "x_<name>"
    double nanoseconds;
};

// Sets the counters "<name>_ns" (the reference, per iteration) and "x_<name>" (how many
// times the reference the measured work takes) for each reference, and the bytes rate.
void Report(benchmark::State &state, Clock::duration measured, std::initializer_list<Reference> references,
            std::size_t bytesPerIteration);

// A visible window of a plain class that draws nothing itself: a top-level popup for
// a null parent, else a child. Headless unless the caller chose a video driver.
HWND CreatePlainWindow(HWND parent, int x, int y, int width, int height);

// A sticker-like picture: an opaque disc with a ring of another colour, the key outside.
void PaintSticker(CBitmap24 &picture);
// A smooth gradient, different in every pixel.
void PaintScene(CBitmap24 &scene);

} // namespace bench
