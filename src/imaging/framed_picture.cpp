/*
 * Loads the picture file named by the description and draws single frames out of it, each frame
 * being a rectangle within that picture.
 */
#include "imaging/framed_picture.h"

#include "diag/log.h"
#include "storage/file_manager.h"
#include "storage/picture_desc.h"

void CFramedPicture::LoadPicture(HWND window)
{
    if (m_pDescription == nullptr)
        return;
    // A file that cannot be opened gives no header bytes, and ReadSection says so.
    CFileManager file(true);
    file.Open(m_pDescription->fileName);
    ReadSection(file, window);
    file.Close();
}

bool CFramedPicture::DrawFrame(HDC dc, int index, int x, int y)
{
    if (m_pDescription == nullptr || index < 0 || index >= m_pDescription->frameCount) {
        LogMessage("CFramedPicture::DrawFrame: No such frame %i.", index);
        return false;
    }
    const PictureFrame &frame = m_pDescription->frames[index];
    // A frame at (10, 20) of size 30 x 40 becomes {10, 20, 40, 60}. Going through DrawArea lets a
    // derived class change the drawing and keep the index check.
    return DrawArea(dc, x, y, RECT{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height});
}

bool CFramedPicture::DrawArea(HDC dc, int x, int y, const RECT &source)
{
    return Draw(dc, x, y, &source);
}
