// One entry of the store as it is read from the file, written to it or dumped: a key and its int
// or float value.
#pragma once

#include <string>

namespace ll {

struct StoreEntry {
  std::string key;
  bool isFloat;
  int intValue;      // 0 when isFloat
  float floatValue;  // 0 when !isFloat
};

}  // namespace ll
