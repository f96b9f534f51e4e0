// The picture copies every redraw is made of, each measured in the same run beside a
// plain memcpy of the same bytes and beside SDL2's colour-keyed blit of the same pixels,
// without and with its run-length acceleration: counters "<reference>_ns" (the reference,
// per iteration) and "x_<reference>" (how many times the reference the measured work takes).
#include "bench_support.h"
#include "sdl_surface.h"

#include "imaging/sprite.h"
#include "page/anim_doc_base.h"
#include "shell/anim_view.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using bench::Clock;
using bench::ReferenceNanoseconds;
using bench::SdlSurface;

constexpr int kPageWidth = 844;
constexpr int kPageHeight = 588;
constexpr int kStickerSize = 128;
constexpr int kPageStickers = 100;
constexpr int kPageStickerSize = 100;

// memcpy of the rows of the w x h area at (x, y) of one picture into the same place of
// another, by plain pointer steps.
void CopyRows(const CBitmap24 &from, CBitmap24 &to, int x, int y, int w, int h)
{
    const BYTE *in = from.PixelAddress(x, y + h - 1);
    BYTE *out = to.PixelAddress(x, y + h - 1);
    const int inStride = from.GetStride();
    const int outStride = to.GetStride();
    for (int row = 0; row < h; ++row, in += inStride, out += outStride)
        std::memcpy(out, in, 3 * static_cast<std::size_t>(w));
}

void StickerCopy(benchmark::State &state, bool mirrored)
{
    CBitmap24 sticker(kStickerSize, kStickerSize);
    bench::PaintSticker(sticker);
    CBitmap24 page(kPageWidth, kPageHeight);
    bench::PaintScene(page);
    const std::size_t rowBytes = 3 * kStickerSize;
    const BYTE *in = sticker.PixelAddress(0, kStickerSize - 1);
    BYTE *out = page.PixelAddress(100, 100 + kStickerSize - 1);
    const int inStride = sticker.GetStride();
    const int outStride = page.GetStride();
    const double memcpyNs = ReferenceNanoseconds([&] {
        for (int row = 0; row < kStickerSize; ++row)
            std::memcpy(out + row * outStride, in + row * inStride, rowBytes);
    });
    SdlSurface target(page, SdlSurface::kNone);
    SdlSurface keyed(sticker, SdlSurface::kKeyed);
    SdlSurface rle(sticker, SdlSurface::kKeyedRle);
    if (!target || !keyed || !rle) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const double sdlNs = ReferenceNanoseconds([&] { keyed.BlitTo(target, 100, 100, kStickerSize, kStickerSize, 0, 0); });
    const double rleNs = ReferenceNanoseconds([&] { rle.BlitTo(target, 100, 100, kStickerSize, kStickerSize, 0, 0); });

    const auto start = Clock::now();
    for (auto _ : state) {
        if (mirrored)
            sticker.CopyMirroredTo(&page, 100, 100, kStickerSize, kStickerSize, 0, 0, kSpriteKeyColour);
        else
            sticker.CopyTo(&page, 100, 100, kStickerSize, kStickerSize, 0, 0, kSpriteKeyColour);
        benchmark::ClobberMemory();
    }
    bench::Report(state, Clock::now() - start, {{"memcpy", memcpyNs}, {"sdl_key", sdlNs}, {"sdl_rle", rleNs}},
                  rowBytes * kStickerSize);
}

void BM_KeyedCopy128(benchmark::State &state)
{
    StickerCopy(state, false);
}

void BM_KeyedMirroredCopy128(benchmark::State &state)
{
    StickerCopy(state, true);
}

// A page of 100 stickers of 100 x 100 spread over the scene, every third flipped, with
// SDL surfaces over the same pixels for the references. SDL cannot mirror, so its
// reference draws the flipped stickers unmirrored: the same pixels and keys.
class BusyPage {
public:
    explicit BusyPage(HWND pageWindow, int useDIBSection) : m_view(useDIBSection)
    {
        m_view.SetDocument(&m_document);
        m_scene = new CBitmap24(kPageWidth, kPageHeight);
        bench::PaintScene(*m_scene);
        if (!m_document.SetBackground(pageWindow, m_scene))
            return;
        for (int i = 0; i < kPageStickers; ++i)
            Add(new CSprite(0, (i * 97) % (kPageWidth - kPageStickerSize), (i * 61) % (kPageHeight - kPageStickerSize)),
                kPageStickerSize, i % 3 == 0);
        m_ready = true;
    }

    bool Ready() const { return m_ready; }
    CAnimView &View() { return m_view; }
    CBitmap24 &Scene() { return *m_scene; }
    CBitmap24 &Buffer() { return *m_view.GetBuffer(); }

    CSprite *Add(CSprite *sprite, int size, bool flipped)
    {
        sprite->Create(size, size);
        bench::PaintSticker(*sprite);
        sprite->SetFlip(flipped);
        m_document.GetSpriteList().Insert(sprite);
        return sprite;
    }

    // SDL's way of composing the same area: the scene's part, then every sprite back to
    // front cut to it, keyed (with run-length acceleration when rle).
    void SdlRender(const RECT &area, bool rle)
    {
        if (!m_sdlScene) {
            m_sdlScene = std::make_unique<SdlSurface>(*m_scene, SdlSurface::kNone);
            m_sdlBuffer = std::make_unique<SdlSurface>(Buffer(), SdlSurface::kNone);
        }
        m_sdlScene->BlitTo(*m_sdlBuffer, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left,
                           area.top);
        CSpriteList &sprites = m_document.GetSpriteList();
        auto &surfaces = rle ? m_rleSprites : m_keyedSprites;
        std::size_t n = 0;
        for (CSprite *sprite = sprites.FirstFromBack(); sprite != nullptr; sprite = sprites.NextFromBack(), ++n) {
            if (surfaces.size() <= n)
                surfaces.push_back(std::make_unique<SdlSurface>(*sprite, rle ? SdlSurface::kKeyedRle : SdlSurface::kKeyed));
            const RECT r = sprite->GetRect();
            const RECT cut{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                           std::min(r.bottom, area.bottom)};
            if (cut.left < cut.right && cut.top < cut.bottom)
                surfaces[n]->BlitTo(*m_sdlBuffer, cut.left, cut.top, cut.right - cut.left, cut.bottom - cut.top,
                                    cut.left - r.left, cut.top - r.top);
        }
    }

    // SDL's way of bringing the area to the screen: a blit converting it into a 32-bit
    // screen surface at the page window's place.
    void SdlPresent(const RECT &area)
    {
        if (!m_sdlScreen)
            m_sdlScreen = std::make_unique<SdlSurface>(1024, 768);
        m_sdlBuffer->BlitTo(*m_sdlScreen, 90 + area.left, 90 + area.top, area.right - area.left,
                            area.bottom - area.top, area.left, area.top);
    }

private:
    CAnimDocBase m_document;
    CAnimView m_view;
    CBitmap24 *m_scene = nullptr; // owned by the document
    bool m_ready = false;
    std::unique_ptr<SdlSurface> m_sdlScene;
    std::unique_ptr<SdlSurface> m_sdlBuffer;
    std::unique_ptr<SdlSurface> m_sdlScreen;
    std::vector<std::unique_ptr<SdlSurface>> m_keyedSprites;
    std::vector<std::unique_ptr<SdlSurface>> m_rleSprites;
};

// The whole page composed afresh: scene, 100 stickers back to front (some flipped),
// as the first flush after a page change does. Plain-memory buffer, no window.
void BM_RenderPageWith100Stickers(benchmark::State &state)
{
    BusyPage page(nullptr, 0);
    if (!page.Ready()) {
        state.SkipWithError("no off-screen buffer");
        return;
    }
    const RECT whole{0, 0, kPageWidth, kPageHeight};
    const double memcpyNs = ReferenceNanoseconds(
        [&] { std::memcpy(page.Buffer().GetPixels(), page.Scene().GetPixels(), page.Buffer().GetImageSize()); });
    const double sdlNs = ReferenceNanoseconds([&] { page.SdlRender(whole, false); });
    const double rleNs = ReferenceNanoseconds([&] { page.SdlRender(whole, true); });
    const auto start = Clock::now();
    for (auto _ : state) {
        page.View().Render(nullptr);
        benchmark::ClobberMemory();
    }
    bench::Report(state, Clock::now() - start, {{"memcpy", memcpyNs}, {"sdl_key", sdlNs}, {"sdl_rle", rleNs}},
                  page.Buffer().GetImageSize());
}

// The album's main window and its page window at (90, 90).
class PageWindows {
public:
    PageWindows() : m_main(bench::CreatePlainWindow(nullptr, 0, 0, 1024, 768))
    {
        if (m_main != nullptr)
            m_page = bench::CreatePlainWindow(m_main, 90, 90, kPageWidth, kPageHeight);
    }
    ~PageWindows()
    {
        if (m_main != nullptr)
            DestroyWindow(m_main);
    }
    HWND Page() const { return m_page; }

private:
    HWND m_main = nullptr;
    HWND m_page = nullptr;
};

// One step of dragging a 128 x 128 sticker across the busy page: SetPosition marks the
// old and the new rectangle, which merge into one, and Flush composes that rectangle in
// the DIB-section buffer and BitBlts it to the page window's device context (the
// layer's offscreen video driver, a real window surface). The SDL references compose
// the same merged rectangle and blit it into a 32-bit screen surface; memcpy copies the
// rectangle's rows once.
void BM_DragStep(benchmark::State &state)
{
    PageWindows windows;
    if (windows.Page() == nullptr) {
        state.SkipWithError("no page window");
        return;
    }
    BusyPage page(windows.Page(), 1);
    if (!page.Ready()) {
        state.SkipWithError("no off-screen buffer");
        return;
    }
    CSprite *dragged = page.Add(new CSprite(0, 100, 100), kStickerSize, false);
    page.View().Flush(windows.Page());

    constexpr int kStepX = 3;
    constexpr int kStepY = 2;
    const RECT merged{100, 100, 100 + kStickerSize + kStepX, 100 + kStickerSize + kStepY};
    const int w = merged.right - merged.left;
    const int h = merged.bottom - merged.top;
    const double memcpyNs = ReferenceNanoseconds([&] { CopyRows(page.Scene(), page.Buffer(), merged.left, merged.top, w, h); });
    const double sdlNs = ReferenceNanoseconds([&] {
        page.SdlRender(merged, false);
        page.SdlPresent(merged);
    });
    const double rleNs = ReferenceNanoseconds([&] {
        page.SdlRender(merged, true);
        page.SdlPresent(merged);
    });

    // To and fro along a diagonal, so every step covers a fresh part of the scene.
    int x = 100;
    int y = 100;
    int direction = 1;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (x > kPageWidth - kStickerSize - 2 * kStepX || y > kPageHeight - kStickerSize - 2 * kStepY)
            direction = -1;
        else if (x < 2 * kStepX || y < 2 * kStepY)
            direction = 1;
        x += direction * kStepX;
        y += direction * kStepY;
        dragged->SetPosition(x, y);
        page.View().Flush(windows.Page());
    }
    bench::Report(state, Clock::now() - start, {{"memcpy", memcpyNs}, {"sdl_key", sdlNs}, {"sdl_rle", rleNs}},
                  3 * static_cast<std::size_t>(w) * h);
}

BENCHMARK(BM_KeyedCopy128);
BENCHMARK(BM_KeyedMirroredCopy128);
BENCHMARK(BM_RenderPageWith100Stickers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace
