/*
 * Gives the benchmarks windows, counters and test pixels. Report takes time the caller has already
 * measured and sets its share per iteration against reference times, while the painters fill
 * pictures the caller has already sized.
 */
#include "bench_support.h"

namespace bench {

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HWND CreatePlainWindow(HWND parent, int x, int y, int width, int height)
{
    // The static initialiser runs once, since registering the same class name again would fail; a
    // failed first attempt is kept too, so later calls also return null.
    static const bool registered = [] {
        WNDCLASSEXA plain{};
        plain.cbSize = sizeof(plain);
        plain.lpfnWndProc = PlainProc;
        plain.hInstance = GetModuleHandleA(nullptr);
        plain.lpszClassName = "BenchPlainWindow";
        return RegisterClassExA(&plain) != 0;
    }();
    if (!registered)
        return nullptr;
    const DWORD style = WS_VISIBLE | (parent != nullptr ? WS_CHILD : WS_POPUP);
    return CreateWindowExA(0, "BenchPlainWindow", "", style, x, y, width, height, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void Report(benchmark::State &state, Clock::duration measured, std::initializer_list<Reference> references,
            std::size_t bytesPerIteration)
{
    // 2 ms over 1000 iterations is 2000 ns, which against a 500 ns reference gives a ratio of 4.
    const double perIteration =
        std::chrono::duration<double, std::nano>(measured).count() / double(state.iterations());
    for (const Reference &reference : references) {
        state.counters[reference.name + "_ns"] = reference.nanoseconds;
        state.counters["x_" + reference.name] = perIteration / reference.nanoseconds;
    }
    if (bytesPerIteration > 0)
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerIteration));
}

void PaintSticker(CBitmap24 &picture)
{
    // The width serves for both directions, so the picture must be at least as tall as it is wide.
    const int size = picture.GetWidth();
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            BYTE *pixel = picture.PixelAddress(x, y);
            // Comparing squares avoids a root: at size 128 the disc has radius 62 and its ring
            // starts at 56.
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
            // The cast keeps the low eight bits, so x = 300 gives 44.
            pixel[0] = BYTE(x);
            pixel[1] = BYTE(y);
            pixel[2] = BYTE(x + y);
        }
}

} // namespace bench
