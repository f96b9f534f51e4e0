#include "fuzz_home.h"

#include "storage/file_manager.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

const std::filesystem::path &Home(bool pictures)
{
    static const std::filesystem::path home = [pictures] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellumora-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const std::filesystem::path folder = pattern;
        if (pictures)
            std::filesystem::create_directory_symlink(VELLUMORA_ALBUM_DIR "/data6", folder / "data6");
        std::filesystem::create_directory(folder / "save6");
        // The home folder is the current folder while it is recorded; then the fuzzer's
        // own current folder comes back, as its corpus paths are relative to it.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        CFileManager::RecordHomeFolder();
        std::filesystem::current_path(previous);
        // The folder goes when the fuzzer ends, however many inputs it ran.
        std::atexit([] { std::filesystem::remove_all(home); });
        return folder;
    }();
    return home;
}

void WriteFile(const std::string &relativePath, const unsigned char *data, std::size_t size)
{
    std::ofstream out(Home() / relativePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

std::string ReadFile(const std::string &relativePath)
{
    std::ifstream in(Home() / relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fuzz
