/*
 * Builds a page in layers: a background, which first clears the sprites, then the corner
 * decorations, then stickers. Sprites are made and loaded under a unique_ptr, so a failed load
 * frees them, and pass to the sprite list once complete. Each is marked for redrawing only after
 * it has joined the list.
 */
#include "page/anim_doc_base.h"

#include "diag/log.h"
#include "imaging/grid_sprite.h"
#include "page/page_view.h"

// Each corner shows its own column of the same one-row, four-column picture. The right and lower
// positions lie 8 pixels inside the page edge: 844 - 8 = 836 and 588 - 8 = 580.
const DecorationDesc g_pageCorners[4] = {
    {1, 4, 0, 0, 0, 0, 1, "\\data6\\m0002.dat"},
    {1, 4, 0, 1, 836, 0, 2, "\\data6\\m0002.dat"},
    {1, 4, 0, 2, 0, 580, 3, "\\data6\\m0002.dat"},
    {1, 4, 0, 3, 836, 580, 4, "\\data6\\m0002.dat"},
};

CAnimDocBase::CAnimDocBase() = default;

CAnimDocBase::~CAnimDocBase() = default;

bool CAnimDocBase::SetBackground(HWND window, CBitmap24 *background)
{
    if (background == nullptr)
        return false;
    DeleteSprites();
    // Setting the background already held must not reset the pointer, which would delete the
    // bitmap and then keep its address.
    if (background != m_pBackground.get())
        m_pBackground.reset(background);
    if (m_pView == nullptr) {
        LogMessage("CAnimView not available in CAnimDocBase::SetBackground");
        return false;
    }
    return m_pView->NewBackground(window, m_pBackground.get());
}

bool CAnimDocBase::SetBackgroundFromFile(HWND window, const char *name)
{
    auto background = std::make_unique<CBitmap24>();
    if (!background->Load(name))
        return false;
    // The result tells only whether the picture loaded. With no view, SetBackground gives false
    // but has taken the bitmap, and the page still counts as set.
    SetBackground(window, background.release());
    return true;
}

void CAnimDocBase::SetPage(HWND window, const char *sceneName, const DecorationDesc *decorations)
{
    m_bPageSet = SetBackgroundFromFile(window, sceneName);
    if (!m_bPageSet) {
        // The old scene stays on show, but none of the old page's stickers may: they
        // would be saved into the new page's file.
        DeleteSprites();
        // Rebuilds the off-screen page from the old background, so that the deleted stickers
        // disappear from view too.
        if (m_pView != nullptr && m_pBackground != nullptr)
            m_pView->NewBackground(window, m_pBackground.get());
    }
    if (decorations == nullptr)
        return;
    // Reads exactly four entries, so a table passed to SetPage must have at least that many.
    for (int i = 0; i < 4; ++i)
        AddDecoration(decorations[i]);
}

std::unique_ptr<CSprite> CAnimDocBase::MakeSticker(const char *name, int stickerIndex, int x, int y)
{
    auto sticker = std::make_unique<CSprite>(stickerIndex, x, y);
    if (!sticker->Load(name))
        return nullptr;
    return sticker;
}

CSprite *CAnimDocBase::CreateSticker(const char *name, int stickerIndex, int x, int y)
{
    auto sticker = MakeSticker(name, stickerIndex, x, y);
    if (!sticker)
        return nullptr;
    CSprite *sprite = sticker.release();
    // Insert sets the notify target, so it must come before Invalidate for the redraw to be
    // reported.
    m_sprites.Insert(sprite);
    sprite->Invalidate(sprite->GetRect());
    return sprite;
}

void CAnimDocBase::AddStickers(std::vector<std::unique_ptr<CSprite>> backToFront)
{
    std::vector<CSprite *> sprites;
    // Room is reserved before any sticker is released, so push_back cannot fail for memory and
    // leak one.
    sprites.reserve(backToFront.size());
    for (auto &sticker : backToFront)
        sprites.push_back(sticker.release());
    m_sprites.InsertInFront(sprites);
    for (CSprite *sprite : sprites)
        sprite->Invalidate(sprite->GetRect());
}

void CAnimDocBase::AddDecoration(const DecorationDesc &descriptor)
{
    auto decoration = std::make_unique<CGridSprite>();
    if (!decoration->Load(descriptor.fileName))
        return;
    // Not in the list yet, so none of these report anything.
    decoration->SetColumns(descriptor.columns);
    decoration->SetRows(descriptor.rows);
    decoration->SetColumn(descriptor.column);
    decoration->SetRow(descriptor.row);
    decoration->SetPosition(descriptor.x, descriptor.y);
    decoration->ChangeDepth(descriptor.depth);
    CGridSprite *sprite = decoration.release();
    m_sprites.Insert(sprite);
    sprite->Invalidate(sprite->GetRect());
}

void CAnimDocBase::DeleteSprites()
{
    m_sprites.DeleteAll();
}
