/*
 * Reads "log.txt" afresh on each call, so a missing or deleted file gives an empty list.
 */
#include "support/log_capture.h"

#include <cstdio>
#include <fstream>

std::vector<std::string> LoggedMessages()
{
    std::vector<std::string> messages;
    std::ifstream in("log.txt");
    for (std::string line; std::getline(in, line);) {
        const auto separator = line.find(":  ");
        // For "12:  text" the separator is at 2, so the message starts at 5.
        messages.push_back(separator == std::string::npos ? line : line.substr(separator + 3));
    }
    return messages;
}

void ClearLog()
{
    std::remove("log.txt");
}
