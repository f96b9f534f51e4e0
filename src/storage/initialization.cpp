/*
 * Keeps the process-wide options record in step with a small tagged binary file. Construction with
 * a folder sets the defaults and the path, then loads; a load that throws writes the record
 * straight back out. Serialize and DeSerialize must handle the same values in the same order,
 * because the file marks no fields.
 */
#include "storage/initialization.h"

#include "diag/log.h"
#include "storage/binary_in_stream.h"
#include "storage/binary_out_stream.h"
#include "storage/message_exception.h"

OptionsRecord g_options;

namespace {

constexpr const char *kTag = "STKROPTN";
constexpr std::int32_t kVersion = 1536;

} // namespace

CInitialization::CInitialization(const std::string &folder)
{
    g_options.showFlipHint = 1;
    g_options.showRemoveHint = 1;
    g_options.showNewStickerHint = 1;
    g_options.showMoveHint = 1;
    g_options.path = folder + "\\options6.dta";
    // Comes last because loading opens g_options.path and, on failure, saves the defaults set
    // above.
    LoadFromFile();
}

void CInitialization::Serialize(CBinaryOutStream &out)
{
    out.WriteString(kTag);
    out.WriteInt(kVersion);
    out.WriteInt(g_options.showFlipHint);
    out.WriteInt(g_options.showRemoveHint);
    out.WriteInt(g_options.showNewStickerHint);
    out.WriteInt(g_options.showMoveHint);
}

void CInitialization::DeSerialize(CBinaryInStream &in)
{
    // Tag and version are checked before any flag is assigned, so a foreign file cannot disturb
    // the record.
    if (in.ReadString() != kTag) {
        LogMessage("CInitialization::DeSerialize: file text is wrong");
        throw CMessageException("CInitialization::DeSerialize: file text is wrong");
    }
    if (in.ReadInt() != kVersion) {
        LogMessage("CInitialization::DeSerialize: file version number is wrong");
        throw CMessageException("CInitialization::DeSerialize: file version number is wrong");
    }
    g_options.showFlipHint = in.ReadInt();
    g_options.showRemoveHint = in.ReadInt();
    g_options.showNewStickerHint = in.ReadInt();
    g_options.showMoveHint = in.ReadInt();
}

void CInitialization::SaveToFile()
{
    try {
        CBinaryOutStream out(g_options.path);
        Serialize(out);
        // Reached only if Serialize did not throw.
        out.Commit();
    } catch (...) {
        // The record in memory is still right for this run; the old file is untouched.
    }
}

void CInitialization::LoadFromFile()
{
    try {
        CBinaryInStream in(g_options.path);
        DeSerialize(in);
    } catch (...) {
        SaveToFile();
    }
}
