// Finding an installed font's file through fontconfig, as the desktop's own programs do.
#pragma once

#include <string>

namespace ll {

// The file of the installed font of that family (bold when asked, the family's regular face
// when it has no bold one), or "" when the family is not installed: fontconfig's stand-in of
// another family does not count.
std::string FindFontFile(const std::string& family, bool bold);

}  // namespace ll
