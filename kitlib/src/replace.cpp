#include "kit/replace.hpp"

namespace kit {

std::size_t CountOccurrences(std::string_view text, std::string_view from) {
  if (from.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, at + from.size())) {
    ++count;
  }
  return count;
}

std::size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return 0;
  std::size_t at = text.find(from);
  if (at == std::string::npos) return 0;
  std::size_t count = 0;
  if (from.size() == to.size()) {
    for (; at != std::string::npos; at = text.find(from, at + from.size())) {
      text.replace(at, to.size(), to);
      ++count;
    }
    return count;
  }
  std::string result;
  result.reserve(text.size() + (to.size() > from.size() ? 4 * to.size() : 0));
  std::size_t done = 0;
  for (; at != std::string::npos; at = text.find(from, done)) {
    result.append(text, done, at - done).append(to);
    done = at + from.size();
    ++count;
  }
  result.append(text, done, std::string::npos);
  text.swap(result);
  return count;
}

}  // namespace kit
