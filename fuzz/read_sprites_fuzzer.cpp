// CAnimDoc::ReadSprites on any page file, creating the stickers from the album's own
// pictures; every sticker read is drawn onto a page and hit-tested, and the page is
// written and read back, which must give the same stickers in the same order.
#include "fuzz_home.h"
#include "imaging/sprite.h"
#include "page/anim_doc.h"
#include "page/page_view.h"
#include "storage/file_manager.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class CAcceptingView : public CPageView {
public:
    bool NewBackground(HWND, const CBitmap24 *) override { return true; }
};

struct Sticker {
    int index, x, y, flip;
    bool operator==(const Sticker &) const = default;
};

std::vector<Sticker> Stickers(CAnimDoc &doc)
{
    std::vector<Sticker> stickers;
    CSpriteList &sprites = doc.GetSpriteList();
    for (CSprite *s = sprites.FirstFromBack(); s != nullptr; s = sprites.NextFromBack())
        stickers.push_back({s->GetIndex(), s->GetX(), s->GetY(), s->GetFlip()});
    return stickers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Home(true);
    static CAcceptingView view;
    static CAnimDoc doc;
    static CBitmap24 page(844, 588);
    doc.SetView(&view);
    doc.DeleteSprites();

    fuzz::WriteFile("save6/page01.sav", data, size);
    const bool read = doc.ReadSprites(CFileManager::MakeFullPath("/save6/page01.sav"));
    const std::vector<Sticker> stickers = Stickers(doc);
    if (!read && !stickers.empty())
        std::abort(); // a refused file adds nothing

    const RECT whole = page.GetRect();
    const RECT corner{800, 550, 844, 588};
    CSpriteList &sprites = doc.GetSpriteList();
    for (CSprite *s = sprites.FirstFromBack(); s != nullptr; s = sprites.NextFromBack()) {
        s->Draw(&page, &whole);
        s->Draw(&page, &corner);
        s->HitTest(s->GetX(), s->GetY());
        s->HitTest(s->GetX() + 5, s->GetY() + 5);
    }

    if (!doc.WriteSprites(CFileManager::MakeFullPath("/save6/page02.sav")))
        std::abort();
    doc.DeleteSprites();
    if (!doc.ReadSprites(CFileManager::MakeFullPath("/save6/page02.sav")) || Stickers(doc) != stickers)
        std::abort(); // the page written must read back as it was
    return 0;
}
