#include "page/anim_doc.h"

#include "diag/log.h"
#include "imaging/mirrored_pictures.h"
#include "page/page_counter.h"
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"
#include "storage/catalogue.h"
#include "storage/file_manager.h"
#include "storage/message_exception.h"

#include <optional>

namespace {

constexpr const char *kPageTag = "VELLUMO6";
constexpr std::int32_t kPageVersion = 1536;
// No page ever places a sticker this far out; a damaged file's larger positions would
// overflow the sticker's rectangle arithmetic, so such records are skipped.
constexpr int kFarthestPosition = 1 << 20;

} // namespace

bool CAnimDoc::ReadSprites(const std::string &path)
{
    LogMessage("CAnimDoc::ReadSprites: VELUM6 ***********Start Here***********");
    std::optional<CBinaryInStream> in;
    try {
        in.emplace(path);
        if (in->ReadString() != kPageTag)
            throw CMessageException("CAnimDoc::ReadSprites: file text is wrong");
        if (in->ReadInt() != kPageVersion)
            throw CMessageException("CAnimDoc::ReadSprites: file version number is wrong");
    } catch (const CMessageException &failure) {
        LogMessage("%s", failure.GetText());
        return false;
    }

    // Records run to the end of the file; the one being read when it ends is dropped.
    for (;;) {
        CSprite record(0);
        try {
            record.DeSerialize(*in);
        } catch (const CMessageException &failure) {
            LogMessage("%s", failure.GetText());
            break;
        } catch (...) {
            LogMessage("DeSerialize: catch exception");
            break;
        }
        const int index = record.GetIndex();
        if (index < 0 || index >= kStickerCount)
            continue;
        if (record.GetX() < -kFarthestPosition || record.GetX() > kFarthestPosition ||
            record.GetY() < -kFarthestPosition || record.GetY() > kFarthestPosition)
            continue;
        const bool mirrored = record.GetFlip() != 0 && HasMirroredPicture(index);
        const char *picture = mirrored ? MirroredPictureName(index) : StickerPictureName(index);
        // Each new sticker goes in front, so the stacking order comes out as written.
        if (CSprite *sticker = CreateSticker(picture, index, record.GetX(), record.GetY()))
            sticker->SetFlip(record.GetFlip());
    }
    in.reset();
    LogMessage("CAnimDoc::ReadSprites: END");
    return true;
}

bool CAnimDoc::WriteSprites(const std::string &path)
{
    CSpriteList &sprites = GetSpriteList();
    try {
        CSprite *sprite = sprites.FirstFromBack();
        CBinaryOutStream out(path);
        out.WriteString(kPageTag);
        out.WriteInt(kPageVersion);
        for (; sprite != nullptr; sprite = sprites.NextFromBack()) {
            // Decorations are rebuilt with every page, never saved.
            if (sprite->GetDepth() >= kStickerDepth)
                sprite->Serialize(out);
        }
        out.Commit();
        return true;
    } catch (const CMessageException &failure) {
        LogMessage("%s", failure.GetText());
    } catch (...) {
        LogMessage("CAnimDoc::WriteSprites: catch exception");
    }
    return false;
}

bool CAnimDoc::LoadPage()
{
    return ReadSprites(CFileManager::MakeFullPath(SaveFileName(g_pageCounter.GetPage())));
}

bool CAnimDoc::SavePage()
{
    return WriteSprites(CFileManager::MakeFullPath(SaveFileName(g_pageCounter.GetPage())));
}

void CAnimDoc::ChangePage(int mode)
{
    SavePage();
    if (mode == 1)
        g_pageCounter.Next();
    else if (mode == 0)
        g_pageCounter.Previous();
    SetPage(m_hMainWindow, ScenePictureName(g_pageCounter.GetPage()), g_pageCorners);
    LoadPage();
}

int CAnimDoc::GetPageIndex() const
{
    return g_pageCounter.GetPage();
}
