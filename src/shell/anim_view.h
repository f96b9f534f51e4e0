// The page view: composes the page into the off-screen buffer, rebuilds the buffer when
// the scene changes, and interprets the mouse in the page window: carrying a peeled
// sticker, picking up and dragging placed ones, flipping and removing them.
#pragma once

#include "imaging/off_screen_buffer_view.h"
#include "page/page_view.h"
#include "win32.h"

class CAnimDocBase;
class CSprite;

class CAnimView : public COffScreenBufferView, public CPageView {
public:
    // The album's view shares its buffer with a DIB section (1).
    explicit CAnimView(int useDIBSection = 1);
    ~CAnimView() override;

    // The scene's part of the rectangle (all of it for null), then every sprite from
    // the back to the front drawn clipped to it.
    void Render(const RECT *rect) override;
    // The view draws this document, and the document and its sprites report to it.
    virtual void SetDocument(CAnimDocBase *document);
    // The old sprites are gone by now: a sticker still being carried is let go of.
    bool NewBackground(HWND window, const CBitmap24 *background) override;

    // The mouse in the page window; keys are the message's key-state bits.
    virtual void OnLButtonDown(HWND window, UINT keys, int x, int y);
    virtual void OnRButtonDown(HWND window, UINT keys, int x, int y);
    virtual void OnMouseMove(HWND window, UINT keys, int x, int y);
    void OnLButtonUp(HWND window, UINT keys, int x, int y);
    // The page window lost the mouse capture. A drag whose capture another window took
    // (another program came to the front) gets no release: it ends here, so the pointer's
    // clip does not outlive it.
    void OnCaptureChanged(HWND window);

    // A sticker peeled from the palette hangs centred under the hidden pointer (on the
    // page's nearest edge while the pointer is outside the page) until the next click.
    void BeginCarry(HWND window, int x, int y, CSprite *sprite);
    // Sticks the carried sticker down where it is; the first peeled one shows the move hint.
    void Drop(HWND window);
    // Before a modal dialog opens over the album: a sticker being carried stays on the
    // page where it is and no window keeps the mouse, so the dialog's clicks reach the
    // dialog and none of them reaches the page.
    void ReleaseMouse();
    // Removes the sticker under the point; 1 when there was one.
    int RemoveAt(HWND window, int x, int y, bool withSound);
    // Flips the sticker under the point; 1 when one was flipped.
    int FlipAt(HWND window, int x, int y);
    void DeleteSprite(CSprite *sprite);
    // Takes every sprite off the page, decorations included.
    void RemoveAllSprites();
    // Draws the whole page into the page window at once, and once more at the next flush.
    void RepaintPage(HWND pageWindow);
    void InvalidateSprite(CSprite *sprite);

    // The sticker under a page point: the frontmost one with an opaque pixel there. The
    // corner decorations are not stickers and let the mouse through to what lies beneath.
    CSprite *StickerAt(int x, int y);

    bool IsCarrying() const { return m_carrying != 0; }
    CSprite *GetCarried() const { return m_pCarried; }

private:
    // Ends the carry: capture, pointer clip and the cursor set's carrying flag go.
    // Answers whether the sticker came from the palette.
    bool ReleaseCarry();
    // Ends a carry without the stick sound or the move hint: the page is being rebuilt or
    // cleared, or a dialog opens. The palette button of a peeled sticker shows Chosen
    // only while the sticker hangs, so the palette choice goes too.
    void CancelCarry();
    // Centres the sprite on the pointer and remembers where it was grabbed.
    void Grab(CSprite *sprite, int x, int y);

    CAnimDocBase *m_pDocument = nullptr;
    int m_carrying = 0;
    CSprite *m_pCarried = nullptr; // owned by the sprite list
    POINT grabOffset{0, 0};        // pointer minus the carried sprite's top-left corner
};
