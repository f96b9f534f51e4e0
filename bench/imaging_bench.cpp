// The picture copies every redraw is made of, each measured beside a plain memcpy of
// the same bytes in the same run: counters "memcpy_ns" (the reference, per iteration)
// and "x_memcpy" (how many times the reference the measured work takes).
#include "imaging/sprite.h"
#include "page/anim_doc_base.h"
#include "shell/anim_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kPageWidth = 844;
constexpr int kPageHeight = 588;
constexpr int kStickerSize = 128;

using Clock = std::chrono::steady_clock;

// A sticker-like picture: an opaque disc with a ring of another colour, the key outside.
void PaintSticker(CBitmap24 &picture)
{
    const int size = picture.GetWidth();
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            BYTE *pixel = picture.PixelAddress(x, y);
            const bool inside = d2 < (centre - 2) * (centre - 2);
            const bool ring = d2 >= (centre - 8) * (centre - 8);
            pixel[0] = inside ? BYTE(ring ? 255 : 40) : 255; // magenta outside
            pixel[1] = inside ? BYTE(ring ? 255 : 180) : 0;
            pixel[2] = inside ? BYTE(ring ? 255 : 90) : 255;
        }
    }
}

void PaintScene(CBitmap24 &scene)
{
    for (int y = 0; y < scene.GetHeight(); ++y)
        for (int x = 0; x < scene.GetWidth(); ++x) {
            BYTE *pixel = scene.PixelAddress(x, y);
            pixel[0] = BYTE(x);
            pixel[1] = BYTE(y);
            pixel[2] = BYTE(x + y);
        }
}

// Nanoseconds one copy of `rows` rows of `rowBytes` bytes takes with memcpy.
double MemcpyNanoseconds(const BYTE *source, int sourceStride, BYTE *destination,
                         int destinationStride, int rows, std::size_t rowBytes)
{
    long repetitions = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
        for (int i = 0; i < 16; ++i, ++repetitions) {
            for (int row = 0; row < rows; ++row)
                std::memcpy(destination + row * destinationStride, source + row * sourceStride, rowBytes);
            benchmark::ClobberMemory();
        }
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(20));
    return std::chrono::duration<double, std::nano>(elapsed).count() / double(repetitions);
}

void Report(benchmark::State &state, Clock::duration measured, double reference, std::size_t bytes)
{
    const double perIteration =
        std::chrono::duration<double, std::nano>(measured).count() / double(state.iterations());
    state.counters["memcpy_ns"] = reference;
    state.counters["x_memcpy"] = perIteration / reference;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void StickerCopy(benchmark::State &state, bool mirrored)
{
    CBitmap24 sticker(kStickerSize, kStickerSize);
    PaintSticker(sticker);
    CBitmap24 page(kPageWidth, kPageHeight);
    PaintScene(page);
    const std::size_t rowBytes = 3 * kStickerSize;
    const double reference = MemcpyNanoseconds(sticker.PixelAddress(0, kStickerSize - 1), sticker.GetStride(),
                                               page.PixelAddress(100, 100 + kStickerSize - 1),
                                               page.GetStride(), kStickerSize, rowBytes);
    const auto start = Clock::now();
    for (auto _ : state) {
        if (mirrored)
            sticker.CopyMirroredTo(&page, 100, 100, kStickerSize, kStickerSize, 0, 0, kSpriteKeyColour);
        else
            sticker.CopyTo(&page, 100, 100, kStickerSize, kStickerSize, 0, 0, kSpriteKeyColour);
        benchmark::ClobberMemory();
    }
    Report(state, Clock::now() - start, reference, rowBytes * kStickerSize);
}

void BM_KeyedCopy128(benchmark::State &state)
{
    StickerCopy(state, false);
}

void BM_KeyedMirroredCopy128(benchmark::State &state)
{
    StickerCopy(state, true);
}

// The whole page composed afresh: scene, 100 stickers back to front (some flipped),
// as the first flush after a page change does.
void BM_RenderPageWith100Stickers(benchmark::State &state)
{
    CAnimDocBase document;
    CAnimView view(0);
    view.SetDocument(&document);
    auto *scene = new CBitmap24(kPageWidth, kPageHeight);
    PaintScene(*scene);
    if (!document.SetBackground(nullptr, scene)) {
        state.SkipWithError("no off-screen buffer");
        return;
    }
    for (int i = 0; i < 100; ++i) {
        auto *sticker = new CSprite(0, (i * 97) % (kPageWidth - 100), (i * 61) % (kPageHeight - 100));
        sticker->Create(100, 100);
        PaintSticker(*sticker);
        sticker->SetFlip(i % 3 == 0);
        document.GetSpriteList().Insert(sticker);
    }
    const CBitmap24 &buffer = *view.GetBuffer();
    const std::size_t pageBytes = buffer.GetImageSize();
    const double reference = MemcpyNanoseconds(scene->GetPixels(), 0, buffer.GetPixels(), 0, 1, pageBytes);
    const auto start = Clock::now();
    for (auto _ : state) {
        view.Render(nullptr);
        benchmark::ClobberMemory();
    }
    Report(state, Clock::now() - start, reference, pageBytes);
}

BENCHMARK(BM_KeyedCopy128);
BENCHMARK(BM_KeyedMirroredCopy128);
BENCHMARK(BM_RenderPageWith100Stickers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
