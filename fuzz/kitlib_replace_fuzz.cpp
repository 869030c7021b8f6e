// SPDX-License-Identifier: MIT
// KitReplaceString against a plain reference on the same input: equal count, equal result.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz_input.hpp"
#include "kitlib.h"
#include "reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(data, size);
  const std::string from = input.Text(20);
  const std::string to = input.Text(40);
  std::string text = input.Text(3000, '\0');

  std::string expected = text;
  const int expectedCount = fuzzing::ReferenceReplace(expected, from, to);
  // Room for the result and a guard band that must stay untouched.
  const std::size_t room = std::max(text.size(), expected.size()) + 1;
  std::string buffer = text;
  buffer.resize(room, '\0');
  buffer.append(64, 'G');
  const int32_t count = KitReplaceString(buffer.data(), from.c_str(), to.c_str());
  if (count != expectedCount) std::abort();
  if (std::string(buffer.c_str()) != expected) std::abort();
  if (buffer.compare(room, 64, std::string(64, 'G')) != 0) std::abort();
  return 0;
}
