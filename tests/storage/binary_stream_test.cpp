// The binary streams: byte layouts, reading at and across the end of the file, open
// failures, and the commit that keeps the previous file until the new one is whole.
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"
#include "storage/message_exception.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The message raised by the action, or "" when nothing was raised.
std::string Raised(const std::function<void()> &action)
{
    // Only CMessageException is caught here; an exception of another type passes through and fails
    // the test that called this.
    try {
        action();
    } catch (const CMessageException &exception) {
        return exception.GetText();
    }
    return "";
}

// The two parts are joined with no separator, so the relative name must begin with its own
// backslash, as "\\out.bin" does.
std::string FullPath(const TempFolder &folder, const std::string &relativeName)
{
    return folder.Path().string() + relativeName;
}

// The bytes are held as a std::string with an explicit length where they contain zeros, because a
// plain literal would be cut at its first zero byte.
struct LayoutCase {
    const char *label;
    std::function<void(CBinaryOutStream &)> write;
    std::string bytes;
};

void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.label;
}

class BinaryOutLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BinaryOutLayout, WritesTheExactBytes)
{
    const auto &c = GetParam();
    TempFolder folder;
    const auto path = FullPath(folder, "\\out.bin");
    {
        // The inner block destroys the stream before the file is read back, so the comparison sees
        // what is left once the stream is completely finished.
        CBinaryOutStream out(path);
        c.write(out);
        out.Commit();
    }
    EXPECT_EQ(folder.ReadFile("out.bin"), c.bytes) << c.label;
    // The log must hold exactly one entry, the full path; an extra message from writing or
    // committing would fail the comparison.
    EXPECT_EQ(LoggedMessages(), std::vector<std::string>{path}) << c.label;
}

// An int takes four bytes, lowest first: 1536 is 0x600 and becomes 00 06 00 00. A string is its
// length as such an int, then its characters without a terminator, so the eight letters of
// "STKROPTN" take 12 bytes and an empty string takes four zeros. Committing without any write
// still makes an empty file.
INSTANTIATE_TEST_SUITE_P(
    Items, BinaryOutLayout,
    ::testing::Values(
        LayoutCase{"tag", [](CBinaryOutStream &out) { out.WriteString("STKROPTN"); },
                   std::string("\x08\0\0\0STKROPTN", 12)},
        LayoutCase{"empty string", [](CBinaryOutStream &out) { out.WriteString(""); }, std::string(4, '\0')},
        LayoutCase{"version", [](CBinaryOutStream &out) { out.WriteInt(1536); }, std::string("\0\x06\0\0", 4)},
        LayoutCase{"negative", [](CBinaryOutStream &out) { out.WriteInt(-2); }, "\xFE\xFF\xFF\xFF"},
        LayoutCase{"lowest", [](CBinaryOutStream &out) { out.WriteInt(INT_MIN); }, std::string("\0\0\0\x80", 4)},
        LayoutCase{"nothing", [](CBinaryOutStream &) {}, ""}),
    [](const auto &info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so the
        // spaces of the label are replaced.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Reads with one letter per item ('i' ReadInt, 's' ReadString); each result is the
// value read or "!" and the raised message. Reading stops at the first message.
std::vector<std::string> ReadItems(const std::string &path, const std::string &items)
{
    std::vector<std::string> results;
    CBinaryInStream in(path);
    for (const char item : items) {
        // The try block sits inside the loop, so a failed item adds its message and the next item
        // is still attempted. Two bytes read with "ii" therefore give two messages, and there is
        // one result for each letter.
        try {
            // The quotes keep an empty string visible and stop a string such as "7" from looking
            // like the int 7.
            results.push_back(item == 'i' ? std::to_string(in.ReadInt()) : "\"" + in.ReadString() + "\"");
        } catch (const CMessageException &exception) {
            results.push_back(std::string("!") + exception.GetText());
        }
    }
    return results;
}

struct ReadCase {
    const char *label;
    std::string bytes;
    std::string items;
    std::vector<std::string> results;
};

void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.label;
}

class BinaryInRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BinaryInRead, ReadsItemsAndStopsAtTheEnd)
{
    const auto &c = GetParam();
    TempFolder folder;
    folder.WriteFile("in.bin", c.bytes);
    EXPECT_EQ(ReadItems(FullPath(folder, "\\in.bin"), c.items), c.results) << c.label;
    EXPECT_TRUE(LoggedMessages().empty());
}

const std::string kEnd = "!unexpected end of file";

// A length beyond the rest of the file, even 0x7FFFFFFF, is reported as the end of the file, while
// a negative one gives "file read failed". After a string is cut short, at most three bytes
// remain, too few for the int that follows, so the second item must fail as well.
INSTANTIATE_TEST_SUITE_P(
    Items, BinaryInRead,
    ::testing::Values(
        ReadCase{"four bytes left", std::string("\0\x06\0\0", 4), "ii", {"1536", kEnd}},
        ReadCase{"two bytes left", std::string("\x01\0", 2), "ii", {kEnd, kEnd}},
        ReadCase{"value across the end", std::string("\x07\0\0\0\x01\0", 6), "ii", {"7", kEnd}},
        ReadCase{"negative", "\xFE\xFF\xFF\xFF", "i", {"-2"}},
        ReadCase{"string then int", std::string("\x03\0\0\0abc\x2A\0\0\0", 11), "si", {"\"abc\"", "42"}},
        ReadCase{"empty string", std::string(4, '\0'), "si", {"\"\"", kEnd}},
        ReadCase{"string cut short", std::string("\x08\0\0\0STK", 7), "si", {kEnd, kEnd}},
        ReadCase{"negative length", "\xFF\xFF\xFF\xFFSTK", "s", {"!file read failed"}},
        ReadCase{"huge length", std::string("\xFF\xFF\xFF\x7F\0\0", 6), "si", {kEnd, kEnd}},
        ReadCase{"empty file", "", "is", {kEnd, kEnd}}),
    [](const auto &info) {
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(BinaryStreams, OpenFailures)
{
    TempFolder folder;
    // This relative name lands beside the files of the TempFolder because that folder is also the
    // current one; the full paths below rely on it.
    std::filesystem::create_directory("folder");
    EXPECT_EQ(Raised([&] { CBinaryInStream in(FullPath(folder, "\\missing.bin")); }), "couldn't open file");
    EXPECT_EQ(Raised([&] { CBinaryInStream in(FullPath(folder, "\\folder")); }), "couldn't open file");
    EXPECT_TRUE(LoggedMessages().empty());

    // The output stream logs its path first, whether or not it can be opened.
    const auto inMissingFolder = FullPath(folder, "\\missing\\out.bin");
    EXPECT_EQ(Raised([&] { CBinaryOutStream out(inMissingFolder); }), "couldn't open file");
    const auto onAFolder = FullPath(folder, "\\folder");
    EXPECT_EQ(Raised([&] { CBinaryOutStream out(onAFolder); }), "couldn't open file");
    // Each failed attempt leaves one entry, in the order the streams were constructed.
    EXPECT_EQ(LoggedMessages(), (std::vector<std::string>{inMissingFolder, onAFolder}));

    folder.WriteFile("readonly.bin", "kept");
    std::filesystem::permissions("readonly.bin", std::filesystem::perms::owner_read);
    // The refusal comes from the constructor, before anything is written, so the old contents must
    // be untouched.
    EXPECT_EQ(Raised([&] { CBinaryOutStream out(FullPath(folder, "\\readonly.bin")); }), "couldn't open file");
    EXPECT_EQ(folder.ReadFile("readonly.bin"), "kept");
}

TEST(BinaryStreams, PreviousFileStaysUntilCommit)
{
    TempFolder folder;
    folder.WriteFile("page.sav", "previous page");
    const auto path = FullPath(folder, "\\page.sav");

    // Abandoned part-way, as an exception between writes does.
    EXPECT_EQ(Raised([&] {
                  // The stream is destroyed while the exception unwinds and before Raised returns,
                  // so the checks that follow see what its destructor leaves when Commit was not
                  // reached.
                  CBinaryOutStream out(path);
                  out.WriteString("VELLUMO6");
                  throw CMessageException("file write failed");
              }),
              "file write failed");
    EXPECT_EQ(folder.ReadFile("page.sav"), "previous page");
    EXPECT_FALSE(std::filesystem::exists("page.sav.tmp"));

    {
        CBinaryOutStream out(path);
        out.WriteInt(1536);
        EXPECT_EQ(folder.ReadFile("page.sav"), "previous page"); // nothing half-written meanwhile
        // Commit puts the new file in place at once, without waiting for the destructor. It also
        // ends writing: the later WriteInt raises a message, and its four bytes must not reach the
        // file.
        out.Commit();
        EXPECT_EQ(folder.ReadFile("page.sav"), std::string("\0\x06\0\0", 4));
        EXPECT_EQ(Raised([&] { out.WriteInt(1); }), "file write failed");
    }
    EXPECT_EQ(folder.ReadFile("page.sav"), std::string("\0\x06\0\0", 4));
    EXPECT_FALSE(std::filesystem::exists("page.sav.tmp"));
}

TEST(BinaryStreams, FailedCommitLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    const auto path = FullPath(folder, "\\page.sav");
    // The stream has to be opened before the folder is made, since opening it on an existing
    // folder fails in the constructor.
    CBinaryOutStream out(path);
    out.WriteInt(7);
    // Something that cannot be replaced appears where the file goes.
    std::filesystem::create_directory("page.sav");
    // The inner folder keeps page.sav from being empty, because an empty folder might be replaced
    // or removed by the commit.
    std::filesystem::create_directory("page.sav/inner");
    EXPECT_EQ(Raised([&] { out.Commit(); }), "file write failed");
    EXPECT_TRUE(std::filesystem::is_directory("page.sav/inner"));
    // The stream is still alive here, so it is the failed Commit itself that has removed the
    // temporary file, not the destructor.
    EXPECT_FALSE(std::filesystem::exists("page.sav.tmp"));
}

TEST(BinaryStreams, WhatIsWrittenReadsBack)
{
    TempFolder folder;
    const auto path = FullPath(folder, "\\round.bin");
    {
        CBinaryOutStream out(path);
        out.WriteString("VELLUMO6");
        out.WriteInt(INT_MAX);
        out.WriteInt(INT_MIN);
        out.WriteString(std::string("a\0b", 3));
        out.Commit();
    }
    // The file carries no type marks, so items must be read in the order they were written. The
    // string with a zero in the middle shows that the stored length, not a terminator, decides
    // where a string ends.
    CBinaryInStream in(path);
    EXPECT_EQ(in.ReadString(), "VELLUMO6");
    EXPECT_EQ(in.ReadInt(), INT_MAX);
    EXPECT_EQ(in.ReadInt(), INT_MIN);
    EXPECT_EQ(in.ReadString(), std::string("a\0b", 3));
    EXPECT_EQ(Raised([&] { in.ReadInt(); }), "unexpected end of file");
}

} // namespace
