// Where every button of the two screens stands: one row per button, with the window
// handle filled in when the button is created.
#pragma once

#include "win32.h"

struct ButtonRow {
    HWND hWnd;
    int id;
    int x, y, width, height; // pixels in the main window's client area
};

constexpr int kStartButtons = 1;
constexpr int kCommandButtons = 8;
constexpr int kTabButtons = 8;
constexpr int kPaletteButtons = 28;

// Control ids.
constexpr int kStartId = 1000;
constexpr int kQuitId = 1001;
constexpr int kPrintId = 1002;
constexpr int kClearId = 1003;
constexpr int kFlipToolId = 1004;
constexpr int kRemoveToolId = 1005;
constexpr int kInformationId = 1006;
constexpr int kPreviousPageId = 1007;
constexpr int kNextPageId = 1008;
constexpr int kFirstTabId = 1009;  // set 1; set n is 1008 + n
constexpr int kFirstSlotId = 1017; // slot 0; slot k is 1017 + k
constexpr int kLastSlotId = kFirstSlotId + kPaletteButtons - 1;
// "No tool", "no sticker chosen", "no tab focused".
constexpr int kNone = 0xFFFF;

extern ButtonRow g_startButtonRows[kStartButtons];
extern ButtonRow g_commandButtonRows[kCommandButtons];
extern ButtonRow g_tabButtonRows[kTabButtons];
extern ButtonRow g_paletteButtonRows[kPaletteButtons];
