#pragma once
#include <string>
#include <string_view>

namespace kit {

// The decimal digits with a comma between each group of three from the right.
std::string AddCommas(std::string_view digits);

}  // namespace kit
