// Opening a web address in the system browser without a shell.
#pragma once

#include <string>

namespace ll {

// True for an http:// or https:// address without spaces or control characters.
bool IsWebAddress(const std::string& url);
// Starts xdg-open with the address as its only argument (posix_spawnp, no shell); returns an
// error text, empty when it started.
std::string OpenInBrowser(const std::string& url);

}  // namespace ll
