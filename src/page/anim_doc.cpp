/*
 * Moves stickers between the page's sprite list and page files that hold a tag, a version and then
 * bare records up to the end of the file. ChangePage drives the cycle: save, turn the global page
 * counter, set up the scene, load. Two members carry failures over: m_unsavedPages holds the
 * records of pages whose save failed, and m_unreadableFiles names files that must be renamed
 * before they are written over.
 */
#include "page/anim_doc.h"

#include "diag/log.h"
#include "imaging/mirrored_pictures.h"
#include "page/kept_sticker.h"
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
        NoteUnreadable(path);
        return false;
    }
    // The header was good, so an earlier note against this path no longer holds. The record limit
    // below may enter it again.
    m_unreadableFiles.erase(path);

    // Records run to the end of the file; the one being read when it ends is dropped.
    // The stickers are put on the page together at the end, which keeps reading linear.
    std::vector<std::unique_ptr<CSprite>> stickers;
    for (int read = 0;; ++read) {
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
        // Tested after a record has been read, so a file of exactly 1000 records ends normally at
        // its end. Only a 1001st record, read as number 1000, marks the file to be kept aside.
        // Skipped records count too.
        if (read == kMostRecords) {
            LogMessage("CAnimDoc::ReadSprites: too many records, the rest is not read");
            m_unreadableFiles.insert(path);
            break;
        }
        const int index = record.GetIndex();
        if (index < 0 || index >= kStickerCount)
            continue;
        if (record.GetX() < -kFarthestPosition || record.GetX() > kFarthestPosition ||
            record.GetY() < -kFarthestPosition || record.GetY() > kFarthestPosition)
            continue;
        stickers.push_back(StickerOf({index, record.GetX(), record.GetY(), record.GetFlip()}));
    }
    in.reset();
    AddStickers(std::move(stickers));
    LogMessage("CAnimDoc::ReadSprites: END");
    return true;
}

std::unique_ptr<CSprite> CAnimDoc::StickerOf(const PageRecord &record)
{
    // A flipped sticker without a mirrored picture gets the plain one, but its flip value is still
    // set below, so the next save writes it back unchanged.
    const bool mirrored = record.flip != 0 && HasMirroredPicture(record.index);
    const char *picture = mirrored ? MirroredPictureName(record.index) : StickerPictureName(record.index);
    auto sticker = MakeSticker(picture, record.index, record.x, record.y);
    if (!sticker)
        return std::make_unique<CKeptSticker>(record.index, record.x, record.y, record.flip);
    sticker->SetFlip(record.flip);
    return sticker;
}

void CAnimDoc::NoteUnreadable(const std::string &path)
{
    // A page never saved has no file: there is nothing to keep.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        m_unreadableFiles.insert(path);
}

bool CAnimDoc::KeepAsideIfUnreadable(const std::string &path)
{
    if (m_unreadableFiles.count(path) == 0)
        return true;
    const std::string kept = path + ".damaged";
    // A failed move matters only while the file is still there. If it has gone, nothing can be
    // lost by writing, and the save goes on.
    if (!MoveFileExA(path.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
        GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        LogMessage("CAnimDoc::WriteSprites: the unreadable page file could not be kept aside");
        return false;
    }
    LogMessage("CAnimDoc::WriteSprites: the unreadable page file is kept as %s", kept.c_str());
    m_unreadableFiles.erase(path);
    return true;
}

bool CAnimDoc::WriteSprites(const std::string &path)
{
    if (!KeepAsideIfUnreadable(path))
        return false;
    CSpriteList &sprites = GetSpriteList();
    try {
        // The walk runs from back to front, the order AddStickers expects, so reading the file
        // again gives the same stacking. Kept stickers are in the list as well and are written in
        // their place.
        CSprite *sprite = sprites.FirstFromBack();
        CBinaryOutStream out(path);
        out.WriteString(kPageTag);
        out.WriteInt(kPageVersion);
        for (; sprite != nullptr; sprite = sprites.NextFromBack()) {
            // Decorations are rebuilt with every page, never saved.
            if (sprite->GetDepth() >= kStickerDepth)
                sprite->Serialize(out);
        }
        // Reached only after each record has been written: an exception on the way skips it and
        // the result is false.
        out.Commit();
        return true;
    } catch (const CMessageException &failure) {
        LogMessage("%s", failure.GetText());
    } catch (...) {
        LogMessage("CAnimDoc::WriteSprites: catch exception");
    }
    return false;
}

// Takes the same sprites in the same order as WriteSprites, so that LoadPage can rebuild the page
// through StickerOf as if from its file.
CAnimDoc::PageRecords CAnimDoc::CurrentRecords()
{
    PageRecords records;
    CSpriteList &sprites = GetSpriteList();
    for (CSprite *sprite = sprites.FirstFromBack(); sprite != nullptr; sprite = sprites.NextFromBack()) {
        if (sprite->GetDepth() >= kStickerDepth)
            records.push_back({sprite->GetIndex(), sprite->GetX(), sprite->GetY(), sprite->GetFlip()});
    }
    return records;
}

bool CAnimDoc::LoadPage()
{
    if (!IsPageSet()) {
        LogMessage("CAnimDoc::LoadPage: the page has no scene, its stickers are not shown");
        return false;
    }
    // The copy in memory comes before the file, because it exists only when the last save of that
    // page failed and the file lacks those changes.
    const auto unsaved = m_unsavedPages.find(g_pageCounter.GetPage());
    if (unsaved == m_unsavedPages.end())
        return ReadSprites(CFileManager::MakeFullPath(SaveFileName(g_pageCounter.GetPage())));
    std::vector<std::unique_ptr<CSprite>> stickers;
    for (const PageRecord &record : unsaved->second)
        stickers.push_back(StickerOf(record));
    AddStickers(std::move(stickers));
    return true;
}

bool CAnimDoc::SavePage()
{
    // A page without its scene never had its stickers read: saving it would empty its file.
    if (!IsPageSet()) {
        LogMessage("CAnimDoc::SavePage: the page has no scene, nothing is saved");
        return false;
    }
    const int page = g_pageCounter.GetPage();
    if (WriteSprites(CFileManager::MakeFullPath(SaveFileName(page)))) {
        m_unsavedPages.erase(page);
        return true;
    }
    // Replaces the copy of an earlier failed save, so one set of records is held for a page, the
    // latest.
    m_unsavedPages[page] = CurrentRecords();
    LogMessage("CAnimDoc::SavePage: not saved, the page is kept in memory");
    return false;
}

void CAnimDoc::ChangePage(int mode)
{
    // Must come before the counter moves, as SavePage takes the file name from it. The result can
    // be passed over: a failed write leaves the records in m_unsavedPages.
    SavePage();
    if (mode == 1)
        g_pageCounter.Next();
    else if (mode == 0)
        g_pageCounter.Previous();
    // Has to precede LoadPage, which only adds stickers and refuses a page without a scene.
    // SetPage removes the old page's sprites and decides whether the scene is set.
    SetPage(m_hMainWindow, ScenePictureName(g_pageCounter.GetPage()), g_pageCorners);
    LoadPage();
}

int CAnimDoc::GetPageIndex() const
{
    return g_pageCounter.GetPage();
}
