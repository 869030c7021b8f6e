#include "kit/commas.hpp"

namespace kit {

std::string AddCommas(std::string_view digits) {
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    grouped.push_back(digits[i]);
    const std::size_t toCome = digits.size() - 1 - i;
    if (toCome != 0 && toCome % 3 == 0) grouped.push_back(',');
  }
  return grouped;
}

}  // namespace kit
