// The lines the program logged into "log.txt" of the current folder, without their
// time stamps. Tests link the logging switch turned on.
#pragma once

#include <string>
#include <vector>

// Every message logged so far, in order, with the "N:  " prefix removed.
std::vector<std::string> LoggedMessages();

// Forgets what was logged so far.
void ClearLog();
