/*
 * Turns a layout table into an in-memory dialog template, runs it modally and paints its picture
 * and owner-drawn button. RunBitmapDialog gets a filled global block from BuildDialogTemplate and
 * passes the background name as the dialog's parameter. HintDialogProc stores that pointer in the
 * dialog on WM_INITDIALOG and reads it back at each WM_ERASEBKGND, so the string must stay valid
 * until the dialog ends.
 */
#include "controls/bitmap_dialog.h"

#include <cstring>

namespace {

// Fixed capacity of the block: a layout that needs more makes the build fail, the block never
// grows.
constexpr SIZE_T kTemplateBytes = 4096;

const DialogItemDescription kHintDialogItems[] = {
    {57, 148, 64, 25, IDOK, WS_VISIBLE | BS_OWNERDRAW, u"BUTTON", u"&OK"},
    {0, 0, 0, 0, 0, 0, nullptr, nullptr},
};

// Writes the template's little-endian fields into the block, refusing anything that
// would run past its end.
class CTemplateWriter {
public:
    CTemplateWriter(BYTE *block, SIZE_T size) : m_block(block), m_size(size) {}

    bool Word(WORD value) { return Bytes(&value, sizeof(value)); }
    bool Dword(DWORD value) { return Bytes(&value, sizeof(value)); }
    // A UTF-16 string with its terminator; a null text is written as the empty string.
    bool Text(const char16_t *text)
    {
        for (const char16_t *c = text; c != nullptr && *c != 0; ++c) {
            if (!Word(static_cast<WORD>(*c)))
                return false;
        }
        return Word(0);
    }
    bool AlignToDword()
    {
        // Everything is written in words or double words, so the position is even and at most one
        // zero word is added.
        while (m_at % 4 != 0) {
            if (!Word(0))
                return false;
        }
        return true;
    }
    SIZE_T Position() const { return m_at; }
    BYTE *At(SIZE_T offset) const { return m_block + offset; }

private:
    bool Bytes(const void *bytes, SIZE_T count)
    {
        // Comparing with the space left cannot wrap, because m_at never exceeds m_size; m_at +
        // count could.
        if (count > m_size - m_at)
            return false;
        std::memcpy(m_block + m_at, bytes, count);
        m_at += count;
        return true;
    }

    BYTE *m_block;
    SIZE_T m_size;
    SIZE_T m_at = 0;
};

bool WriteTemplate(CTemplateWriter &out, const DialogDescription &d, int baseX, int baseY)
{
    // The system multiplies dialog units by the base units again, so dividing here keeps the pixel
    // size independent of the font. A width of 180 gives 180 units at base 8 and 144 at base 10,
    // and both come to 360 pixels (180 * 8 / 4 and 144 * 10 / 4).
    const auto horizontal = [baseX](int value) { return static_cast<WORD>(value * 8 / baseX); };
    const auto vertical = [baseY](int value) { return static_cast<WORD>(value * 16 / baseY); };

    // DLGTEMPLATE: style, extended style, item count, x, y, width, height.
    if (!out.Dword(d.style) || !out.Dword(0))
        return false;
    // The number of items is not known yet, so a zero holds its place at offset 8 until the loop
    // has counted them.
    const SIZE_T countAt = out.Position();
    if (!out.Word(0) || !out.Word(d.x) || !out.Word(d.y) || !out.Word(horizontal(d.width)) ||
        !out.Word(vertical(d.height)))
        return false;
    if (!out.Text(d.menu) || !out.Text(d.windowClass) || !out.Text(d.title))
        return false;
    // The system looks for these two fields only when DS_SETFONT is set; written without it, they
    // would be read as the start of the first item.
    if ((d.style & DS_SETFONT) != 0 && (!out.Word(d.pointSize) || !out.Text(d.typeface)))
        return false;

    WORD count = 0;
    // The entry with a null class ends the list, and a null list gives a dialog without controls.
    for (const DialogItemDescription *item = d.items; item != nullptr && item->windowClass != nullptr; ++item) {
        // DLGITEMTEMPLATE: style, extended style, x, y, width, height, id; then the
        // class, the title and an empty creation-data block.
        if (!out.AlignToDword() || !out.Dword(item->style | WS_CHILD) || !out.Dword(0) ||
            !out.Word(horizontal(item->x)) || !out.Word(vertical(item->y)) ||
            !out.Word(horizontal(item->width)) || !out.Word(vertical(item->height)) ||
            !out.Word(static_cast<WORD>(item->id)) || !out.Text(item->windowClass) ||
            !out.Text(item->title) || !out.Word(0))
            return false;
        ++count;
    }
    std::memcpy(out.At(countAt), &count, sizeof(count));
    return true;
}

// The background name each dialog was given as its initialisation parameter, kept with
// the dialog itself: a dialog opened over another must not repaint the one beneath with
// its own picture.
const char *BackgroundOf(HWND dialog)
{
    return reinterpret_cast<const char *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

} // namespace

const DialogDescription g_dialogDescriptions[] = {
    {WS_POPUP, 0, 0, 180, 180, u"", u"", u"", 0, nullptr, kHintDialogItems},
};

HGLOBAL BuildDialogTemplate(const DialogDescription &description)
{
    const LONG units = GetDialogBaseUnits();
    // A zero half of the base units falls back to 8 or 16, which also keeps the conversions from
    // dividing by zero.
    const int baseX = LOWORD(units) != 0 ? LOWORD(units) : 8;
    const int baseY = HIWORD(units) != 0 ? HIWORD(units) : 16;

    // GHND memory is movable and zeroed, so it has to be locked for a pointer. On success the
    // caller owns the handle and frees it.
    HGLOBAL block = GlobalAlloc(GHND, kTemplateBytes);
    if (block == nullptr)
        return nullptr;
    auto *bytes = static_cast<BYTE *>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    CTemplateWriter out(bytes, kTemplateBytes);
    const bool written = WriteTemplate(out, description, baseX, baseY);
    GlobalUnlock(block);
    if (!written) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

INT_PTR RunBitmapDialog(HWND parent, const DialogDescription &description, DLGPROC procedure,
                        const char *background)
{
    HGLOBAL block = BuildDialogTemplate(description);
    if (block == nullptr) {
        MessageBoxA(parent, "Insufficient memory.", "Dialog Box Error", MB_OK);
        return 0;
    }
    const auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    const auto *dialogTemplate = static_cast<LPCDLGTEMPLATEA>(GlobalLock(block));
    // The call returns only after the dialog has ended, so the template stays locked throughout
    // and is freed afterwards.
    const INT_PTR result = DialogBoxIndirectParamA(module, dialogTemplate, parent, procedure,
                                                   reinterpret_cast<LPARAM>(background));
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

INT_PTR CALLBACK HintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        CentreDialog(dialog, 0);
        return TRUE;
    case WM_ERASEBKGND:
        if (const char *background = BackgroundOf(dialog))
            PaintBitmapResource(reinterpret_cast<HDC>(wParam), background, 0, 0);
        // A nonzero answer keeps the default erasing from covering the picture; it is given even
        // when there is no background name.
        return 1;
    case WM_DRAWITEM:
        return DrawBitmapButton(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam), "OKButtonDown", "OKButtonUp");
    case WM_COMMAND:
        // The high word of wParam holds the notification code, so comparing the whole value
        // accepts a click (code 0) and ignores other notifications. Escape arrives as IDCANCEL
        // even though the layout has no such button.
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        // The picture carries every colour: nothing is painted over it.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // For these messages the return value is the background brush itself, and a hollow one
        // paints nothing.
        return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    }
    default:
        return FALSE;
    }
}

void CentreDialog(HWND dialog, int verticalOffset)
{
    RECT owner{};
    RECT own{};
    if (!GetWindowRect(GetParent(dialog), &owner) || !GetWindowRect(dialog, &own))
        return;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MoveWindow(dialog, (owner.right - width) / 2, (owner.bottom - height) / 2 + verticalOffset, width, height,
               FALSE);
}

int PaintBitmapResource(HDC dc, const char *resourceName, int x, int y)
{
    // With zero sizes and no LR_DEFAULTSIZE the bitmap loads at its own dimensions. It is loaded
    // anew for each paint and deleted below.
    auto bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), resourceName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bitmap == nullptr)
        return 1;
    BITMAP size{};
    GetObjectA(bitmap, sizeof(size), &size);
    HDC memory = CreateCompatibleDC(dc);
    if (memory != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(dc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context first, since a bitmap still selected into one
        // cannot be deleted.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
    return 1;
}

int DrawBitmapButton(const DRAWITEMSTRUCT *item, const char *down, const char *up)
{
    // ODS_SELECTED is set while the button is pressed.
    PaintBitmapResource(item->hDC, (item->itemState & ODS_SELECTED) != 0 ? down : up, 0, 0);
    return 0;
}
