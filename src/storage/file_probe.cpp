/*
 * Decides whether a file is present by opening it for reading. The derived constructors do the
 * probing and leave the outcome in the shared state, so IsPresent reports that stored answer
 * without touching the disk again. A file that appears or vanishes later is not noticed.
 */
#include "storage/file_probe.h"

#include "storage/binary_in_stream.h"

CFileProbe::CFileProbe(std::string folder) : m_folder(std::move(folder)) {}

const char *CFileProbe::GetPathText() const
{
    return m_path.c_str();
}

std::string CFileProbe::GetPath() const
{
    return m_path;
}

bool CFileProbe::Probe(const char *relativeName)
{
    m_path = m_folder + relativeName;
    try {
        const CBinaryInStream stream(m_path);
        m_nState = kSucceeded;
    } catch (...) {
        // Missing, a folder, refused or locked: all count as missing.
        m_nState = kFailed;
    }
    return m_nState == kSucceeded;
}

CSingleFileProbe::CSingleFileProbe(std::string folder, const char *relativeName) : CFileProbe(std::move(folder))
{
    Probe(relativeName);
}

bool CSingleFileProbe::IsPresent() const
{
    return m_nState == kSucceeded;
}

CFileListProbe::CFileListProbe(std::string folder, const char *const *names, int count) : CFileProbe(std::move(folder))
{
    // An empty list never enters the loop and would otherwise stay at kNothingProbed, which
    // IsPresent reports as false.
    if (count <= 0)
        m_nState = kSucceeded;
    for (int i = 0; i < count; ++i) {
        if (!Probe(names[i]))
            break;
    }
}

bool CFileListProbe::IsPresent() const
{
    return m_nState == kSucceeded;
}
