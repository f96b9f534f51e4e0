// The picture of an owner-drawn button: a framed picture that remembers the look it
// shows, so that a chosen palette button stays chosen until it is reset.
#pragma once

#include "imaging/framed_picture.h"
#include "shell/look.h"
#include "win32.h"

class CButtonPicture : public CFramedPicture {
public:
    // Draws the frame of the requested look at the position. Reset draws Normal and
    // ends a Chosen look, which otherwise stays whatever is requested.
    void DrawState(HDC dc, Look requested, int x, int y);

    Look GetLook() const { return static_cast<Look>(m_look); }
    int GetFrame() const { return m_frame; }

private:
    int m_look = static_cast<int>(Look::Reset);
    int m_frame = 0;
};
