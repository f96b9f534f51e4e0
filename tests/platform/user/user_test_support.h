// Windows whose messages the user-area tests write down, by name, in order.
#pragma once

#include "win32.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace user_test {

// Runs the layer headless (SDL's dummy video and audio).
void StartLayer();

// Makes a window of the logging class ("logged"; "logged-dbl" asks for double clicks)
// and gives it a name for the log. Messages are logged from its WM_NCCREATE on.
HWND Make(const std::string &name, DWORD style, RECT rect, HWND parent = nullptr, const char *className = "logged",
          LONG_PTR id = 0, LPVOID param = nullptr);
void Name(HWND window, const std::string &name);
std::string NameOf(HWND window);

// From now on only these messages are written down (all of them when the set is
// empty); what was written so far is dropped.
void Watch(std::initializer_list<UINT> messages);
// Lines such as "main WM_ACTIVATE 1" or "button WM_SETFOCUS main"; taken clears.
std::vector<std::string> Take();

// Answers a message instead of the default handling when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void SetHandler(Handler handler);

// Retrieves, translates and dispatches everything waiting, paint included.
void Pump();

// The framebuffer pixel at a screen point, as 0x00RRGGBB.
std::uint32_t PixelAt(int x, int y);
// Fills a window's client area through GetDC.
void FillWindow(HWND window, int stockBrush);

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGray = 0x808080;
constexpr std::uint32_t kLightGray = 0xC0C0C0;
constexpr std::uint32_t kDarkGray = 0x404040;

} // namespace user_test
