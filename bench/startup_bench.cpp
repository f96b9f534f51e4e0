// The two start-up steps that touch the data files, on the generated album data: the
// check that all 474 files can be opened, and reading the 240 button pictures into
// DIB sections. Each is measured beside the same files handled with plain POSIX calls
// in the same run (open and close; open, read all and close).
#include "bench_support.h"

#include "imaging/framed_picture.h"
#include "storage/catalogue.h"
#include "storage/check_file.h"
#include "storage/file_manager.h"
#include "storage/picture_desc.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;

// The order of the sum is the order in which ButtonPictureDesc numbers the pictures: commands,
// then tabs, then palette stickers. A change to one needs the same change to the other.
constexpr int kButtonPictures = kCommandCount + kTabCount + kStickerCount;

// Makes the generated album folder the home folder, once.
bool EnterAlbumFolder()
{
    // The static initializer runs on the first call only, so both benchmarks share one result. A
    // failure is kept as well: later calls return false without trying again.
    static const bool entered = [] {
        std::error_code error;
        std::filesystem::current_path(VELLUMORA_ALBUM_DIR, error);
        if (error)
            return false;
        // Must follow the change of folder, since the folder recorded is the current one.
        CFileManager::RecordHomeFolder();
        return true;
    }();
    return entered;
}

// The relative name as a path of this system.
std::string NativePath(const char *relativeName)
{
    // The two parts are joined with nothing between them, so each relative name has to bring its
    // own leading separator.
    std::string path = std::string(VELLUMORA_ALBUM_DIR) + relativeName;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Every file the start-up check opens, in its order.
std::vector<std::string> CheckedFiles()
{
    std::vector<std::string> files;
    const auto add = [&](const char *const *names, int count) {
        for (int i = 0; i < count; ++i)
            files.push_back(NativePath(names[i]));
    };
    add(StickerPictureTable(), kStickerCount);
    add(ScenePictureTable(), kPageCount);
    add(CommandPictureTable(), kCommandCount);
    add(TabPictureTable(), kTabCount);
    add(PalettePictureTable(), kStickerCount);
    for (const char *name : {kHorizontalBarsPictureName, kVerticalBarsPictureName, kTitlePictureName,
                             kBackdropPictureName, kPageNumberLabelPictureName, kCornerPictureName,
                             kStartButtonPictureName})
        files.push_back(NativePath(name));
    return files;
}

// Maps one running number, 0 to kButtonPictures - 1, onto three tables by taking off the sizes of
// those before. For example, kCommandCount gives tab 0 and kCommandCount + kTabCount gives palette
// picture 0. The range is not checked here.
const PictureDesc &ButtonPictureDesc(int picture)
{
    if (picture < kCommandCount)
        return CommandPictureDesc(picture);
    if (picture < kCommandCount + kTabCount)
        return TabPictureDesc(picture - kCommandCount);
    return PalettePictureDesc(picture - kCommandCount - kTabCount);
}

void BM_StartupFileCheck(benchmark::State &state)
{
    if (!EnterAlbumFolder()) {
        state.SkipWithError("no album folder");
        return;
    }
    const std::vector<std::string> files = CheckedFiles();
    const double posixNs = bench::ReferenceNanoseconds([&] {
        for (const std::string &path : files) {
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd >= 0)
                close(fd);
        }
    });
    // Built before the clock starts, so that making the path is not part of the measured time.
    const std::string home = CFileManager::MakeFullPath("");
    const auto start = Clock::now();
    for (auto _ : state) {
        // Constructed inside the loop, so that every iteration pays for a whole check.
        const CCheckFile check(home);
        if (check.IsFileMissing()) {
            state.SkipWithError("a data file is missing");
            return;
        }
    }
    bench::Report(state, Clock::now() - start, {{"posix_open", posixNs}}, 0);
    state.counters["files"] = static_cast<double>(files.size());
}

void BM_LoadButtonPictures(benchmark::State &state)
{
    const HWND window = bench::CreatePlainWindow(nullptr, 0, 0, 1024, 768);
    if (!EnterAlbumFolder() || window == nullptr) {
        state.SkipWithError("no album folder or window");
        return;
    }
    // The paths are collected beforehand, so the reference pass times file work and not string
    // building.
    std::vector<std::string> files;
    for (int i = 0; i < kButtonPictures; ++i)
        files.push_back(NativePath(ButtonPictureDesc(i).fileName));
    std::size_t bytes = 0;
    std::vector<char> buffer(1 << 20);
    const double posixNs = bench::ReferenceNanoseconds([&] {
        // Cleared on entry, so the total stands for a single pass however often the lambda is run.
        bytes = 0;
        for (const std::string &path : files) {
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            // A file larger than the 1,048,576-byte buffer takes several reads; the loop ends at 0
            // (end of file) or -1 (error).
            for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
                bytes += static_cast<std::size_t>(got);
            close(fd);
        }
    });
    const auto start = Clock::now();
    for (auto _ : state) {
        // A fresh array each time makes every load start from empty pictures; freeing them at the
        // end of the iteration is timed too.
        auto pictures = std::make_unique<CFramedPicture[]>(kButtonPictures);
        for (int i = 0; i < kButtonPictures; ++i) {
            // LoadPicture is given only the window, so the description naming the file has to be
            // set first.
            pictures[i].SetDescription(&ButtonPictureDesc(i));
            pictures[i].LoadPicture(window);
        }
        if (pictures[kButtonPictures - 1].GetSection() == nullptr) {
            state.SkipWithError("a button picture did not load");
            // Leaves the loop instead of returning, so that the window is still destroyed below.
            break;
        }
    }
    bench::Report(state, Clock::now() - start, {{"posix_read", posixNs}}, bytes);
    DestroyWindow(window);
}

BENCHMARK(BM_StartupFileCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadButtonPictures)->Unit(benchmark::kMillisecond);

} // namespace
