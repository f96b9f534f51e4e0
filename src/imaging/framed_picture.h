// A DIB-section picture cut into frames, drawn one frame at a time: the screen
// furniture, the button faces and the page-number label.
#pragma once

#include "imaging/dib_section.h"

struct PictureDesc;
struct PictureFrame;

class CFramedPicture : public CDIBSection {
public:
    CFramedPicture() = default;

    // The description is not owned and must outlive the picture.
    void SetDescription(const PictureDesc *description) { m_pDescription = description; }
    const PictureDesc *GetDescription() const { return m_pDescription; }

    // Reads the description's data file; nothing happens without a description.
    void LoadPicture(HWND window);
    // Draws frame `index` with its top-left corner at (x, y); false for a frame the
    // description does not have.
    virtual bool DrawFrame(HDC dc, int index, int x, int y);

protected:
    // How DrawFrame draws the frame's area; a plain Draw unless a kind of picture
    // draws its frames otherwise.
    virtual bool DrawArea(HDC dc, int x, int y, const RECT &source);

private:
    const PictureDesc *m_pDescription = nullptr;
};
