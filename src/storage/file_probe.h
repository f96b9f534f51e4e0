// Probes that tell whether files can be opened for reading: one file, or a table of
// files tried in order up to the first that cannot.
#pragma once

#include <cstdint>
#include <string>

class CFileProbe {
public:
    explicit CFileProbe(std::string folder);
    virtual ~CFileProbe() = default;

    virtual bool IsPresent() const = 0;
    // The full path of the file probed last ("" before any probe).
    virtual const char *GetPathText() const;
    virtual std::string GetPath() const;

protected:
    // Opens the folder followed by the relative name for reading and closes it again.
    bool Probe(const char *relativeName);

    enum State : std::int32_t { kNothingProbed = 0, kFailed = 1, kSucceeded = 2 };

    std::string m_folder;
    std::string m_path;
    std::int32_t m_nState = kNothingProbed;
};

class CSingleFileProbe : public CFileProbe {
public:
    CSingleFileProbe(std::string folder, const char *relativeName);
    bool IsPresent() const override;
};

class CFileListProbe : public CFileProbe {
public:
    // Probes the first count names in table order and stops at the first that fails;
    // an empty list has nothing missing.
    CFileListProbe(std::string folder, const char *const *names, int count);
    // True only when every entry was found.
    bool IsPresent() const override;
};
