// What the player is told while progress is not being saved (internal to platform/store): the
// line at the foot of the screen and the reason in it, from a failure's SQLite and system codes.
#pragma once

#include <string>

namespace ll::store_trouble {

// The start of every line saying that progress cannot be saved.
inline constexpr const char* kCannotSave = "Progress cannot be saved: ";

// Why writes fail, as the player is told it.
std::string TroubleOf(int code, int systemErrno);

// A failure that may pass by itself: space on the disk coming back.
bool MayPass(int code, int systemErrno);

// The reason in a "Progress cannot be saved: ..." line.
std::string ReasonIn(const std::string& trouble);

}  // namespace ll::store_trouble
