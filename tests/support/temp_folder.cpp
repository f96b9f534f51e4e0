/*
 * Gives a test its own current folder, so relative names in the test and the program land there.
 * The destructor returns to the previous folder before deleting, and its errors are ignored so
 * that cleanup never throws.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

TempFolder::TempFolder()
{
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the folder already exists, so a name in use leads to
    // another draw.
    do {
        m_path = base / ("vellumora-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(m_path));
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    // Deleting entries needs write access to the folder, which a test may have removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::WriteFile(const std::string &relativePath, const std::string &bytes) const
{
    const auto path = m_path / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string TempFolder::ReadFile(const std::string &relativePath) const
{
    std::ifstream in(m_path / relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
