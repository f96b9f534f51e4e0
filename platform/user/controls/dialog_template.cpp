/*
 * Decodes a packed in-memory dialog template into a DialogTemplate that owns copies of its strings
 * and creation data. DialogTemplate::Read walks the bytes once, front to back, through a
 * TemplateReader whose position is the only state the steps share. A field's place depends on the
 * lengths of those before it, so the reads must keep their order. A null or extended template
 * gives no result; PredefinedClassName separately maps a control's class ordinal to a name.
 */
#include "user/controls/dialog_template.h"

#include <cstring>

namespace platform::controls {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr DWORD kExtendedSignature = 0xFFFF0001; // dlgVer 1, signature 0xFFFF

// Reads the template's fields in order; the template has no size of its own, so the
// reader trusts the caller's memory as the real call does.
class TemplateReader {
public:
    explicit TemplateReader(const BYTE *start) : m_start(start), m_at(start) {}

    WORD Word()
    {
        WORD value = 0;
        std::memcpy(&value, m_at, sizeof(value));
        m_at += sizeof(value);
        return value;
    }
    DWORD Dword()
    {
        DWORD value = 0;
        std::memcpy(&value, m_at, sizeof(value));
        m_at += sizeof(value);
        return value;
    }
    short Short() { return static_cast<short>(Word()); }

    std::string Text()
    {
        // Units from 0x100 up become '?', one for each unit, so a surrogate pair gives two.
        std::string text;
        for (WORD c = Word(); c != 0; c = Word())
            text += c < 0x100 ? static_cast<char>(c) : '?';
        return text;
    }
    NameOrOrdinal Field()
    {
        NameOrOrdinal field;
        // Peeks without moving, since an unmarked field must leave its first character to Text().
        // A lone zero word gives an empty name and ordinal 0.
        WORD first = 0;
        std::memcpy(&first, m_at, sizeof(first));
        if (first == kOrdinalMark) {
            Word();
            field.ordinal = Word();
        } else {
            field.name = Text();
        }
        return field;
    }
    void AlignToDword()
    {
        // Counted from the template's start, not from the address: at offset 26 it skips 2 bytes,
        // at 28 none.
        const auto offset = static_cast<std::size_t>(m_at - m_start);
        m_at += (4 - offset % 4) % 4;
    }
    const BYTE *At() const { return m_at; }
    void Skip(std::size_t bytes) { m_at += bytes; }

private:
    const BYTE *m_start;
    const BYTE *m_at;
};

} // namespace

std::optional<DialogTemplate> DialogTemplate::Read(const DLGTEMPLATE *source)
{
    if (!source)
        return std::nullopt;
    TemplateReader in(reinterpret_cast<const BYTE *>(source));
    DialogTemplate result;
    result.style = in.Dword();
    if (result.style == kExtendedSignature)
        return std::nullopt;
    result.exStyle = in.Dword();
    const WORD count = in.Word();
    result.x = in.Short();
    result.y = in.Short();
    result.cx = in.Short();
    result.cy = in.Short();
    result.menu = in.Field();
    result.windowClass = in.Field();
    result.title = in.Text();
    // The font fields exist only with this style; reading them without it would consume the first
    // control's bytes.
    if (result.style & DS_SETFONT) {
        result.pointSize = in.Word();
        result.typeface = in.Text();
    }
    for (WORD i = 0; i < count; ++i) {
        in.AlignToDword();
        DialogItem item;
        item.style = in.Dword();
        item.exStyle = in.Dword();
        item.x = in.Short();
        item.y = in.Short();
        item.cx = in.Short();
        item.cy = in.Short();
        item.id = in.Word();
        item.windowClass = in.Field();
        item.title = in.Field();
        // The count leaves out its own word: with 4, six bytes are copied but only four skipped,
        // as the reader is already past the size word.
        const WORD extra = in.Word();
        if (extra != 0) {
            // The creation data starts with its own size word.
            item.creationData.assign(in.At() - sizeof(WORD), in.At() + extra);
            in.Skip(extra);
        }
        result.items.push_back(std::move(item));
    }
    return result;
}

const char *PredefinedClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080: return "button";
    case 0x0081: return "edit";
    case 0x0082: return "static";
    case 0x0083: return "listbox";
    case 0x0084: return "scrollbar";
    case 0x0085: return "combobox";
    default: return nullptr;
    }
}

} // namespace platform::controls
