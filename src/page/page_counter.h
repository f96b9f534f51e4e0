// The current page of the album's three, 0..2; the album starts on page 1 and the
// page turns wrap round.
#pragma once

class CPageCounter {
public:
    int GetPage() const { return m_nPage; }
    void Next() { m_nPage = (m_nPage + 1) % kPages; }
    void Previous() { m_nPage = (m_nPage + kPages - 1) % kPages; }

private:
    static constexpr int kPages = 3;
    int m_nPage = 1;
};

extern CPageCounter g_pageCounter;
