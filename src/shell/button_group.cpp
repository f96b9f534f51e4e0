/*
 * Loads a group's pictures and builds its button windows from the caller's row table, which is
 * kept by pointer and so must stay valid while the group uses it.
 */
#include "shell/button_group.h"

#include "storage/picture_desc.h"

CButtonGroup::CButtonGroup(int pictureCount, int buttonCount)
    : m_pictures(std::make_unique<CButtonPicture[]>(pictureCount)), m_pictureCount(pictureCount),
      m_buttonCount(buttonCount)
{
}

void CButtonGroup::LoadAll(const PictureDesc &(*describe)(int picture), HWND window)
{
    for (int i = 0; i < m_pictureCount; ++i) {
        const PictureDesc &description = describe(i);
        if (description.frameCount == 0)
            continue;
        m_pictures[i].SetDescription(&description);
        m_pictures[i].LoadPicture(window);
    }
}

void CButtonGroup::CreateAll(HWND parent, ButtonRow *rows)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    for (int i = 0; i < m_buttonCount; ++i) {
        ButtonRow &row = rows[i];
        // For a child window the menu argument carries the control id, which the parent gets back
        // in WM_COMMAND and WM_DRAWITEM.
        row.hWnd = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, row.x, row.y, row.width,
                                   row.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                   instance, nullptr);
    }
    // Set before SubclassAll, which reads the new window handles through this pointer.
    m_pRows = rows;
    SubclassAll();
}

void CButtonGroup::DrawPicture(HDC dc, Look look, int index)
{
    // With 8 pictures, indexes 0 to 7 draw; -1 or 8 draws nothing.
    if (index >= 0 && index < m_pictureCount)
        m_pictures[index].DrawState(dc, look, 0, 0);
}
