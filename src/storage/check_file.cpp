/*
 * Probes the data files group by group while the object is being constructed and stops at the
 * first one missing. The getters then only report the stored result, so a fresh check needs a new
 * object.
 */
#include "storage/check_file.h"

#include "storage/catalogue.h"
#include "storage/file_probe.h"

#include <functional>
#include <memory>

CCheckFile::CCheckFile(const std::string &folder)
{
    CheckMissingFiles(folder);
}

void CCheckFile::CheckMissingFiles(const std::string &folder)
{
    // Cleared first, so that 0 and an empty path remain when every probe succeeds.
    m_nMissing = 0;
    m_missingPath.clear();
    // In this order; the first step whose probe fails ends the check. Mirrored
    // pictures, save files and the options file are not checked.
    const std::function<std::unique_ptr<CFileProbe>()> steps[] = {
        [&] { return std::make_unique<CFileListProbe>(folder, StickerPictureTable(), kStickerCount); },
        [&] { return std::make_unique<CFileListProbe>(folder, ScenePictureTable(), kPageCount); },
        [&] { return std::make_unique<CFileListProbe>(folder, CommandPictureTable(), kCommandCount); },
        [&] { return std::make_unique<CFileListProbe>(folder, TabPictureTable(), kTabCount); },
        [&] { return std::make_unique<CFileListProbe>(folder, PalettePictureTable(), kStickerCount); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kHorizontalBarsPictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kVerticalBarsPictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kTitlePictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kBackdropPictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kPageNumberLabelPictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kCornerPictureName); },
        [&] { return std::make_unique<CSingleFileProbe>(folder, kStartButtonPictureName); },
    };
    // Each probe is created only when its turn comes, so a miss spares the creation of the later
    // ones.
    for (const auto &step : steps) {
        const auto probe = step();
        if (!probe->IsPresent()) {
            // A flag, not a count: the search ends here, so it does not go above 1.
            m_nMissing = 1;
            // Stored in the member because the probe is destroyed on return.
            m_missingPath = probe->GetPath();
            return;
        }
    }
}
