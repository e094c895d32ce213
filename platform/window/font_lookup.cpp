// Asking fontconfig for a family's font file.
#include "platform/window/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace ll {

std::string FindFontFile(const std::string& family, bool bold) {
  // A private configuration is loaded on every call and destroyed at the end, so callers should
  // keep the result rather than ask each frame.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Both substitutions must run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  // A match alone proves nothing, since fontconfig offers the nearest font it has; the family name
  // must agree, ignoring case.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch)
    file = reinterpret_cast<const char*>(matchedFile);
  // The matched strings belong to this pattern, so the path is copied into file first.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

}  // namespace ll
