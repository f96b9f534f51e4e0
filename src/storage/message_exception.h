// The exception raised by the binary streams and the file readers: it carries nothing
// but a fixed message text, which the catcher logs.
#pragma once

class CMessageException {
public:
    // The text must outlive the exception; every raiser passes a string literal.
    explicit CMessageException(const char *text) : m_text(text) {}

    const char *GetText() const { return m_text; }

private:
    const char *m_text;
};
