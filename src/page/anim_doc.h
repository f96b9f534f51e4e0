// The page document with its page file: it saves the page's stickers to the current
// page's save file, reads them back, and turns between the three pages.
#pragma once

#include "page/anim_doc_base.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CAnimDoc : public CAnimDocBase {
public:
    ~CAnimDoc() override = default;

    // Adds the stickers of a page file, back to front; a record whose picture cannot be
    // loaded is kept, not drawn, in its place. False, with nothing added, when the file
    // cannot be opened or its tag or version is foreign; a file cut short keeps the
    // records before the cut. A file that exists but cannot be read, or that holds far
    // more records than any page (only the first kMostRecords are read), is kept aside
    // at the next WriteSprites over it.
    bool ReadSprites(const std::string &path);
    // Writes the stickers, back to front, decorations left out. The previous file is
    // replaced only by a whole new one: on any failure it stays and the result is false.
    // A file kept aside by ReadSprites is first renamed to its name + ".damaged"
    // (replacing an older one); when that fails nothing is written.
    bool WriteSprites(const std::string &path);

    // The current page's save file (g_pageCounter), read or written; both refuse a page
    // whose scene could not be set. A page whose save failed stays in memory and is
    // shown from there, until a later save of it succeeds.
    bool LoadPage();
    bool SavePage();
    // Saves the page, turns to the previous (0) or next (1) page or stays (2), and sets
    // the page up again from its scene, its corners and its save file.
    void ChangePage(int mode);

    // The window the pages are set up for, the main window; given at start-up.
    void SetMainWindow(HWND window) { m_hMainWindow = window; }
    int GetPageIndex() const;

    // Records read from one page file at most: ten times what a page can hold.
    static constexpr int kMostRecords = 1000;

private:
    struct PageRecord {
        int index;
        int x;
        int y;
        int flip;
    };
    using PageRecords = std::vector<PageRecord>;

    // The sticker of a record, from the picture its flip asks for, or a kept sticker.
    std::unique_ptr<CSprite> StickerOf(const PageRecord &record);
    PageRecords CurrentRecords();
    void NoteUnreadable(const std::string &path);
    bool KeepAsideIfUnreadable(const std::string &path);

    HWND m_hMainWindow = nullptr;
    std::set<std::string> m_unreadableFiles;  // to be kept aside before they are saved over
    std::map<int, PageRecords> m_unsavedPages; // by page index, back to front
};
