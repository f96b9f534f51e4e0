// A group of owner-drawn buttons of one kind: their pictures, their windows (made from
// a table of rows) and the subclass objects that track the pointer over them.
#pragma once

#include "controls/sub_class.h"
#include "shell/button_picture.h"
#include "shell/button_rows.h"
#include "shell/look.h"
#include "win32.h"

#include <array>
#include <memory>

struct PictureDesc;

class CButtonGroup {
public:
    CButtonGroup(int pictureCount, int buttonCount);
    // The pictures go with the group; each concrete group removes its subclasses first.
    virtual ~CButtonGroup() = default;
    CButtonGroup(const CButtonGroup &) = delete;
    CButtonGroup &operator=(const CButtonGroup &) = delete;

    // Subclasses every button of the group with its kind.
    virtual void SubclassAll() = 0;
    virtual void RemoveSubclasses() = 0;

    // Attaches the description of picture i to it and loads it. A description of no
    // frames is skipped.
    void LoadAll(const PictureDesc &(*describe)(int picture), HWND window);
    // Creates the buttons of the rows as owner-drawn "button" children of the parent,
    // keeps their handles in the rows, then subclasses them.
    void CreateAll(HWND parent, ButtonRow *rows);
    // Draws picture `index` at (0, 0) of a button's device context.
    void DrawPicture(HDC dc, Look look, int index);

    CButtonPicture &Picture(int index) { return m_pictures[index]; }

protected:
    std::unique_ptr<CButtonPicture[]> m_pictures;
    int m_pictureCount;
    int m_buttonCount;
    ButtonRow *m_pRows = nullptr;
};

// A group whose button i is served by subclass object i of Kind.
template <class Kind, int Buttons, int Pictures>
class CButtonGroupOf : public CButtonGroup {
public:
    CButtonGroupOf() : CButtonGroup(Pictures, Buttons) {}
    ~CButtonGroupOf() override { RemoveSubclasses(); }

    void SubclassAll() override
    {
        for (int i = 0; i < Buttons; ++i)
            m_subclasses[i].Subclass(m_pRows[i].hWnd);
    }
    void RemoveSubclasses() override
    {
        for (Kind &subclass : m_subclasses)
            subclass.Subclass(nullptr);
    }

private:
    std::array<Kind, Buttons> m_subclasses;
};

using CStartGroup = CButtonGroupOf<CStartButton, kStartButtons, 1>;
using CCommandGroup = CButtonGroupOf<CCommandButton, kCommandButtons, kCommandButtons>;
using CTabGroup = CButtonGroupOf<CTabButton, kTabButtons, kTabButtons>;
using CPaletteGroup = CButtonGroupOf<CPaletteButton, kPaletteButtons, kPaletteButtons * 8>;
