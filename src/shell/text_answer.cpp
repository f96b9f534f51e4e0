/*
 * Writes a text to a standard stream, or shows it in a message box when that fails.
 */
#include "shell/text_answer.h"

namespace {

bool WriteAll(HANDLE stream, const std::string &text)
{
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
        return false;
    const char *next = text.data();
    DWORD left = static_cast<DWORD>(text.size());
    while (left > 0) {
        DWORD written = 0;
        // WriteFile may take only part of the text, so the loop resumes after it; zero bytes
        // written counts as failure, or the loop could spin forever.
        if (!WriteFile(stream, next, left, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

void AnswerWithText(const std::string &text, DWORD standardHandle)
{
    if (WriteAll(GetStdHandle(standardHandle), text))
        return;
    const UINT icon = standardHandle == STD_ERROR_HANDLE ? MB_ICONWARNING : MB_ICONINFORMATION;
    MessageBoxA(nullptr, text.c_str(), "Vellumora 6", MB_OK | icon);
}
