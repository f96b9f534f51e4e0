// The page view: composes the page into the off-screen buffer and rebuilds the buffer
// when the scene changes. (The mouse work on the page joins it here.)
#pragma once

#include "imaging/off_screen_buffer_view.h"
#include "page/page_view.h"

class CAnimDocBase;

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
    bool NewBackground(HWND window, const CBitmap24 *background) override;

    CAnimDocBase *GetDocument() const { return m_pDocument; }

private:
    CAnimDocBase *m_pDocument = nullptr;
};
