// The standing line beside what the balance cannot pay yet: "1000$: 600$ more to go".
#pragma once

#include <string>

namespace ll {

// Worked out wide: a balance far below zero (a stored value is any 32-bit number) still reads right.
inline std::string ShortOfCashLine(int price, int balance) {
  return std::to_string(price) + "$: " + std::to_string(static_cast<long long>(price) - balance) + "$ more to go";
}

}  // namespace ll
