// The page document's picture side: the scene (background), the sprites standing on it
// and the view that draws them. It creates stickers and builds a page from its scene
// and its four corner decorations.
#pragma once

#include "imaging/bitmap24.h"
#include "page/sprite_list.h"

#include <memory>
#include <vector>

class CPageView;

// One corner decoration: a grid sprite showing one cell of its picture.
struct DecorationDesc {
    int rows;
    int columns;
    int row;
    int column;
    int x;
    int y;
    int depth;
    char fileName[64];
};

// The four rounded corners of the 844 x 588 page, in the order they are added.
extern const DecorationDesc g_pageCorners[4];

class CAnimDocBase {
public:
    CAnimDocBase();
    virtual ~CAnimDocBase();
    CAnimDocBase(const CAnimDocBase &) = delete;
    CAnimDocBase &operator=(const CAnimDocBase &) = delete;

    // Deletes every sprite and takes the background (owned from now on), then has the
    // view rebuild the page. False for a null background, which changes nothing, and
    // when there is no view or it could not rebuild (the background is kept then).
    bool SetBackground(HWND window, CBitmap24 *background);
    // Loads the scene; a picture that cannot be loaded leaves the page as it was and
    // gives false.
    bool SetBackgroundFromFile(HWND window, const char *name);
    // The scene, then the four decorations of the table, if one is given, in order.
    // When the scene cannot be loaded the old sprites are deleted all the same, so that
    // no sticker of another page stays, and the page counts as not set up.
    void SetPage(HWND window, const char *sceneName, const DecorationDesc *decorations);
    // Whether the last SetPage set its scene: only such a page may be filled from or
    // saved to a page file.
    bool IsPageSet() const { return m_bPageSet; }
    // A sticker whose top-left corner is (x, y), frontmost of the stickers and marked
    // for redrawing; null when its picture cannot be loaded. The list owns it.
    CSprite *CreateSticker(const char *name, int stickerIndex, int x, int y);
    // The same sticker, loaded but in no list; null when its picture cannot be loaded.
    std::unique_ptr<CSprite> MakeSticker(const char *name, int stickerIndex, int x, int y);
    // Puts new stickers, given back to front, in front of the page's stickers, the
    // last one frontmost, and marks each for redrawing. The list owns them.
    void AddStickers(std::vector<std::unique_ptr<CSprite>> backToFront);
    void AddDecoration(const DecorationDesc &descriptor);
    void DeleteSprites();

    CSpriteList &GetSpriteList() { return m_sprites; }
    CBitmap24 *GetBackground() const { return m_pBackground.get(); }
    void SetView(CPageView *view) { m_pView = view; }
    CPageView *GetView() const { return m_pView; }

private:
    std::unique_ptr<CBitmap24> m_pBackground;
    CSpriteList m_sprites;
    CPageView *m_pView = nullptr;
    bool m_bPageSet = false;
};
