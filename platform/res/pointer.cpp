// SetCursor, GetCursor and ShowCursor. The pointer shows while the show counter is not
// negative and a shape is set; SDL's pointer follows both.
#include "res/pointer.h"

#include "win32.h"

#include "res/icon.h"

#include <SDL.h>

namespace {

struct PointerState {
    HCURSOR cursor = LoadCursorA(nullptr, IDC_ARROW); // the desktop starts with the arrow
    int showCount = 0;
};

PointerState &State()
{
    static PointerState state;
    return state;
}

} // namespace

namespace platform::res {

void ReapplyPointer()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const PointerState &state = State();
    Icon *icon = Icon::FromHandle(state.cursor);
    SDL_Cursor *sdlCursor = icon ? icon->SdlCursor() : nullptr;
    if (sdlCursor)
        SDL_SetCursor(sdlCursor);
    SDL_ShowCursor(state.showCount >= 0 && sdlCursor ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform::res

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    PointerState &state = State();
    const HCURSOR previous = state.cursor;
    state.cursor = platform::res::Icon::FromHandle(cursor) ? cursor : nullptr;
    if (state.cursor != previous)
        platform::res::ReapplyPointer();
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    return State().cursor;
}

int WINAPI ShowCursor(BOOL show)
{
    PointerState &state = State();
    state.showCount += show ? 1 : -1;
    platform::res::ReapplyPointer();
    return state.showCount;
}
