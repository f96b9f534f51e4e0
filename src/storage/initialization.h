// The options record (which first-time hints are still to be shown) and its file
// "\options6.dta" in the home folder.
#pragma once

#include "storage/serializable.h"

#include <cstdint>
#include <string>

// Process-wide, alive for the whole run. A flag is non-zero while its hint is still to
// be shown; a value read from the file is kept as it is.
struct OptionsRecord {
    std::int32_t showFlipHint = 1;
    std::int32_t showRemoveHint = 1;
    std::int32_t showNewStickerHint = 1;
    std::int32_t showMoveHint = 1;
    std::string path; // full path of the options file
};

extern OptionsRecord g_options;

class CInitialization : public CSerializable {
public:
    // Sets the defaults, records the options path in the folder and loads the file.
    explicit CInitialization(const std::string &folder);
    // Touches nothing: used to save the record after a flag changed.
    CInitialization() = default;

    void Serialize(CBinaryOutStream &out) override;
    // Raises CMessageException on a foreign tag or version (after logging it) and on
    // the streams' failures; the flags read before a failure keep their values.
    void DeSerialize(CBinaryInStream &in) override;
    ~CInitialization() override = default;
    // Writes the whole record; a failure is ignored and leaves the previous file whole.
    virtual void SaveToFile();
    // Reads the record; a missing, damaged or foreign file is replaced at once.
    virtual void LoadFromFile();
};
