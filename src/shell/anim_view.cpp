#include "shell/anim_view.h"

#include "diag/log.h"
#include "page/anim_doc_base.h"

#include <algorithm>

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
