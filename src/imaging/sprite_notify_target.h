// What a sprite reports its changes to: in practice the sprite list's notifier, which
// reorders the list and marks the page dirty.
#pragma once

#include "win32.h"

class CSprite;

// The change flags a sprite sends.
constexpr unsigned kSpriteDepthChanged = 1; // first: the sprite's rectangle
constexpr unsigned kSpriteMoved = 2;        // first: the rectangle before, second: after
constexpr unsigned kSpriteCellChanged = 4;  // a grid sprite shows another cell; first: its rectangle
constexpr unsigned kSpriteRedraw = 8;       // first: the rectangle to redraw

class CSpriteNotifyTarget {
public:
    virtual ~CSpriteNotifyTarget() = default;
    // second is null except for kSpriteMoved.
    virtual void SpriteChanged(CSprite *sprite, unsigned flags, const RECT *first,
                               const RECT *second) = 0;
};
