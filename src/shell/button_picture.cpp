#include "shell/button_picture.h"

#include "storage/picture_desc.h"

void CButtonPicture::DrawState(HDC dc, Look requested, int x, int y)
{
    Look look = requested;
    if (requested == Look::Reset)
        look = Look::Normal;
    else if (GetLook() == Look::Chosen)
        look = Look::Chosen;
    m_look = static_cast<int>(look);

    // Two frames: normal and pressed. Four frames: one per look up to Chosen. Any other
    // look keeps the frame shown last.
    const PictureDesc *description = GetDescription();
    const int frames = description != nullptr ? description->frameCount : 0;
    if (frames == 2) {
        if (look == Look::Normal)
            m_frame = 0;
        else if (look == Look::Pressed)
            m_frame = 1;
    } else if (frames == 4) {
        m_frame = static_cast<int>(look);
    }
    DrawFrame(dc, m_frame, x, y);
}
