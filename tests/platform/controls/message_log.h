// A parent window and a button whose messages the tests write down in order, as the
// probe programs that recorded real Windows did.
#pragma once

#include "win32.h"

#include <string>
#include <vector>

namespace controls_test {

// The messages seen so far: the parent's "DI action state" (hex state), "CTLCOLORBTN",
// "COMMAND id code" (with " button" when lParam is the button, " null" when 0), "ENABLE n",
// and the button's "SETFOCUS", "KILLFOCUS", "BM_SETSTATE n", "CAPTURECHANGED", "PAINT".
std::vector<std::string> &Log();
// The log without the CTLCOLORBTN lines, after checking that one comes right before
// each DI; clears the log.
std::vector<std::string> TakeLog();

// Starts the layer headless (SDL's offscreen video, dummy audio) with its classes.
void StartHeadlessLayer();

// A top-level logging window (the owner or parent of what a test makes).
HWND CreateLoggingWindow(int x, int y, int width, int height);
// Replaces the window procedure of `window` by one that logs and passes messages on.
void LogMessagesOf(HWND window);
// Delivers everything waiting, paint included.
void Pump();

// Called by the parent's procedure inside WM_COMMAND, when set.
extern void (*g_onCommand)(HWND parent);

} // namespace controls_test
