// The page document with its page file: it saves the page's stickers to the current
// page's save file, reads them back, and turns between the three pages.
#pragma once

#include "page/anim_doc_base.h"

#include <string>

class CAnimDoc : public CAnimDocBase {
public:
    ~CAnimDoc() override = default;

    // Adds the stickers of a page file, back to front. False, with nothing added, when
    // the file cannot be opened or its tag or version is foreign; a file cut short keeps
    // the records before the cut.
    bool ReadSprites(const std::string &path);
    // Writes the stickers, back to front, decorations left out. The previous file is
    // replaced only by a whole new one: on any failure it stays and the result is false.
    bool WriteSprites(const std::string &path);

    // The current page's save file (g_pageCounter), read or written.
    bool LoadPage();
    bool SavePage();
    // Saves the page, turns to the previous (0) or next (1) page or stays (2), and sets
    // the page up again from its scene, its corners and its save file.
    void ChangePage(int mode);

    // The window the pages are set up for, the main window; given at start-up.
    void SetMainWindow(HWND window) { m_hMainWindow = window; }
    int GetPageIndex() const;

private:
    HWND m_hMainWindow = nullptr;
};
