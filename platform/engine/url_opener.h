// Opening a web address in the system browser without a shell.
#pragma once

#include <cstddef>
#include <string>

namespace ll {

// True for an http:// or https:// address without spaces or control characters.
bool IsWebAddress(const std::string& url);
// Starts xdg-open with the address as its only argument (posix_spawnp, no shell) and returns at
// once; returns an error text, empty when it started.
std::string OpenInBrowser(const std::string& url);
// Reaps the xdg-open processes that have ended, without waiting for any; returns how many are
// still running. The engine calls it once a frame, so none is left behind as a zombie.
size_t ReapBrowserStarters();

}  // namespace ll
