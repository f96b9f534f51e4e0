#include "shell/anim_view.h"

#include "diag/log.h"
#include "imaging/mirrored_pictures.h"
#include "page/anim_doc_base.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/child_lock.h"
#include "shell/cursor_set.h"
#include "shell/first_time_hint.h"
#include "shell/main_screen.h"
#include "shell/page_window.h"
#include "shell/sound_effect.h"
#include "storage/catalogue.h"
#include "storage/initialization.h"

#include <algorithm>

CAnimView g_animView;

namespace {

// The nearest point of the page, its edges included: a carried sticker's grab point.
POINT InsidePage(int x, int y)
{
    return POINT{std::clamp(x, 0, kPageWidth), std::clamp(y, 0, kPageHeight)};
}

} // namespace

CAnimView::CAnimView(int useDIBSection) : COffScreenBufferView(useDIBSection) {}

CAnimView::~CAnimView() = default;

void CAnimView::SetDocument(CAnimDocBase *document)
{
    m_pDocument = document;
    if (document != nullptr) {
        document->SetView(this);
        document->GetSpriteList().GetNotifier().SetView(this);
    }
}

bool CAnimView::NewBackground(HWND window, const CBitmap24 *background)
{
    // The document deleted every sprite before it set the new scene, the carried one too.
    CancelCarry();
    if (!CreateOffScreen(window, background)) {
        LogMessage("CAnimView::NewBackground Create failed");
        return false;
    }
    AddDirtyRect(background->GetRect());
    return true;
}

void CAnimView::Render(const RECT *rect)
{
    CBitmap24 *buffer = GetBuffer();
    const CBitmap24 *background = m_pDocument ? m_pDocument->GetBackground() : nullptr;
    if (buffer == nullptr || background == nullptr)
        return;
    RECT area = background->GetRect();
    if (rect != nullptr) {
        area = RECT{std::max(area.left, rect->left), std::max(area.top, rect->top),
                    std::min(area.right, rect->right), std::min(area.bottom, rect->bottom)};
        if (area.left >= area.right || area.top >= area.bottom)
            area = RECT{0, 0, 0, 0};
    }
    if (area.right > area.left)
        background->CopyTo(buffer, area.left, area.top, area.right - area.left,
                           area.bottom - area.top, area.left, area.top, kNoKeyColour);
    CSpriteList &sprites = m_pDocument->GetSpriteList();
    for (CSprite *sprite = sprites.FirstFromBack(); sprite != nullptr; sprite = sprites.NextFromBack())
        sprite->Draw(buffer, &area);
}

CSprite *CAnimView::StickerAt(int x, int y)
{
    if (m_pDocument == nullptr)
        return nullptr;
    CSpriteList &sprites = m_pDocument->GetSpriteList();
    CSprite *found = nullptr;
    for (CSprite *sprite = sprites.FirstFromBack(); sprite != nullptr; sprite = sprites.NextFromBack()) {
        if (sprite->GetDepth() >= kStickerDepth && sprite->HitTest(x, y))
            found = sprite;
    }
    return found;
}

void CAnimView::Grab(CSprite *sprite, int x, int y)
{
    sprite->SetPosition(x - sprite->GetWidth() / 2, y - sprite->GetHeight() / 2);
    grabOffset = POINT{x - sprite->GetX(), y - sprite->GetY()};
}

void CAnimView::BeginCarry(HWND window, int x, int y, CSprite *sprite)
{
    m_carrying = 1;
    SetCapture(window);
    m_pCarried = sprite;
    g_cursorSet.SetCursorMode(CursorMode::Hidden);
    g_cursorSet.ApplyCursor();
    // The pointer is still on the palette, outside the page: the sticker hangs on the
    // page's nearest edge, so a double click on the palette button sticks it down there
    // and not out of sight. OnMouseMove keeps the pointer inside the page, unclipped.
    const POINT inside = InsidePage(x, y);
    Grab(sprite, inside.x, inside.y);
}

void CAnimView::OnLButtonDown(HWND window, UINT /*keys*/, int x, int y)
{
    if (m_carrying != 0) {
        Drop(window);
        return;
    }
    // The tools end after one left click, whether or not a sticker was hit.
    const CursorMode mode = g_cursorSet.GetCursorMode();
    if (mode == CursorMode::Remove) {
        RemoveAt(window, x, y, true);
        g_cursorSet.SetCursorMode(CursorMode::Arrow);
        g_cursorSet.ApplyCursor();
    } else if (mode == CursorMode::Flip) {
        FlipAt(window, x, y);
        g_cursorSet.SetCursorMode(CursorMode::Hand);
        g_cursorSet.ApplyCursor();
    } else if (CSprite *sticker = StickerAt(x, y)) {
        // The pick-up: in front of every other sticker, carried while the button is held.
        m_pCarried = sticker;
        m_carrying = 1;
        sticker->ChangeDepth(kStickerDepth);
        g_cursorSet.SetCursorMode(CursorMode::Grab);
        g_cursorSet.ApplyCursor();
        Grab(sticker, x, y);
        CSoundEffect(window, SoundId::Peel);
        SetCapture(window);
        // The dragged sticker's pointer is held inside the page, wherever the album's
        // window stands on the screen.
        RECT page{};
        GetWindowRect(window, &page);
        ClipCursor(&page);
    } else {
        // A press on empty page keeps the capture until the release.
        SetCapture(window);
    }
}

void CAnimView::OnLButtonUp(HWND window, UINT /*keys*/, int /*x*/, int /*y*/)
{
    Drop(window);
    ReleaseCapture();
    CChildLock::SetPointerArea();
}

void CAnimView::OnCaptureChanged(HWND window)
{
    // A peeled sticker is not clipped and hangs on until the next click in the page.
    if (m_carrying != 0 && !g_cursorSet.IsCarrying())
        Drop(window);
}

void CAnimView::OnMouseMove(HWND window, UINT /*keys*/, int x, int y)
{
    if (m_carrying != 0) {
        // The grab point never leaves the page: the sticker follows the point on the
        // page's edge and the pointer is pushed back there. A sticker placed where the
        // pointer went would be stuck down out of sight by a click that comes before the
        // pushed pointer's movement.
        POINT inside = InsidePage(x, y);
        m_pCarried->SetPosition(inside.x - grabOffset.x, inside.y - grabOffset.y);
        if (inside.x != x || inside.y != y) {
            ClientToScreen(window, &inside);
            SetCursorPos(inside.x, inside.y);
        }
        g_cursorSet.ApplyCursor();
        return;
    }
    const CursorMode mode = g_cursorSet.GetCursorMode();
    if (mode == CursorMode::Remove || mode == CursorMode::Flip)
        return;
    g_cursorSet.SetCursorMode(StickerAt(x, y) != nullptr ? CursorMode::Hand : CursorMode::Arrow);
}

void CAnimView::OnRButtonDown(HWND window, UINT keys, int x, int y)
{
    if (m_carrying != 0) {
        // During a drag with the left button held, nothing.
        if ((keys & MK_LBUTTON) != 0)
            return;
        // Puts the peeled sticker back: the carried sticker itself goes, whatever else
        // lies under the pointer.
        CSprite *carried = m_pCarried;
        Drop(window);
        if (carried != nullptr) {
            InvalidateSprite(carried);
            DeleteSprite(carried);
        }
        // As a stick-down does, the put-back ends a tool chosen while the sticker hung.
        g_mainScreen.LatchTool(kNone);
        g_cursorSet.SetCursorMode(CursorMode::Arrow);
        g_cursorSet.ApplyCursor();
        g_mainScreen.ClearSelection();
        return;
    }
    const CursorMode mode = g_cursorSet.GetCursorMode();
    const bool removeTool = mode == CursorMode::Remove;
    if (removeTool || mode == CursorMode::Flip) {
        // A tool stays while it hits something; a click on empty page ends it.
        const int hit = removeTool ? RemoveAt(window, x, y, true) : FlipAt(window, x, y);
        if (hit == 0) {
            g_cursorSet.SetCursorMode(CursorMode::Arrow);
            g_cursorSet.ApplyCursor();
            g_mainScreen.LatchTool(kNone);
        }
        return;
    }
    FlipAt(window, x, y);
}

bool CAnimView::ReleaseCarry()
{
    // The carry ends before the capture goes, so the capture notice that follows finds
    // nothing left to end.
    m_carrying = 0;
    m_pCarried = nullptr;
    ReleaseCapture();
    CChildLock::SetPointerArea();
    const bool peeled = g_cursorSet.IsCarrying();
    g_cursorSet.ClearCarrying();
    return peeled;
}

void CAnimView::CancelCarry()
{
    if (m_carrying == 0)
        return;
    ReleaseCarry();
    g_cursorSet.SetCursorMode(CursorMode::Arrow);
    g_cursorSet.ApplyCursor();
    g_mainScreen.ClearSelection();
}

void CAnimView::ReleaseMouse()
{
    CancelCarry();
    // A press on empty page holds the capture until its release, which would then go to
    // the page instead of the dialog.
    if (GetCapture() != nullptr)
        ReleaseCapture();
    ClipCursor(nullptr);
}

void CAnimView::Drop(HWND window)
{
    if (m_carrying == 0)
        return;
    const bool peeled = ReleaseCarry();
    g_cursorSet.SetCursorMode(CursorMode::Hand);
    CSoundEffect(window, SoundId::Stick);
    if (peeled)
        ShowHintOnce(window, g_options.showMoveHint, "MoveStkrDialogBkg");
}

int CAnimView::RemoveAt(HWND window, int x, int y, bool withSound)
{
    CSprite *sticker = StickerAt(x, y);
    if (sticker == nullptr)
        return 0;
    InvalidateSprite(sticker);
    DeleteSprite(sticker);
    if (withSound)
        CSoundEffect(window, SoundId::Remove);
    return 1;
}

int CAnimView::FlipAt(HWND window, int x, int y)
{
    CSprite *sticker = StickerAt(x, y);
    if (sticker == nullptr)
        return 0;
    const int index = sticker->GetIndex();
    if (HasMirroredPicture(index)) {
        // The other picture of the sticker takes its place at the same corner. It is
        // made first, so a picture that cannot be read leaves the sticker as it was.
        const bool flipped = sticker->GetFlip() != 0;
        const char *other = flipped ? StickerPictureName(index) : MirroredPictureName(index);
        CSprite *turned = m_pDocument->CreateSticker(other, index, sticker->GetX(), sticker->GetY());
        if (turned == nullptr)
            return 0;
        turned->SetFlip(flipped ? 0 : 1);
        InvalidateSprite(sticker);
        DeleteSprite(sticker);
    } else {
        InvalidateSprite(sticker);
        sticker->ToggleFlip();
    }
    CSoundEffect(window, SoundId::Flip);
    return 1;
}

void CAnimView::DeleteSprite(CSprite *sprite)
{
    if (m_pDocument != nullptr && m_pDocument->GetSpriteList().Remove(sprite) != nullptr)
        delete sprite;
}

void CAnimView::RemoveAllSprites()
{
    if (m_pDocument == nullptr)
        return;
    CancelCarry();
    CSpriteList &sprites = m_pDocument->GetSpriteList();
    while (CSprite *sprite = sprites.Front()) {
        InvalidateSprite(sprite);
        DeleteSprite(sprite);
    }
}

void CAnimView::RepaintPage(HWND pageWindow)
{
    const CBitmap24 *background = m_pDocument != nullptr ? m_pDocument->GetBackground() : nullptr;
    if (background == nullptr)
        return;
    const RECT page = background->GetRect();
    AddDirtyRect(page);
    if (pageWindow != nullptr)
        Flush(pageWindow);
    AddDirtyRect(page);
}

void CAnimView::InvalidateSprite(CSprite *sprite)
{
    sprite->Invalidate(sprite->GetRect());
}
