// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kittest {

// A fresh directory under the temporary directory, removed with everything in it when the
// object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

  // Writes `bytes` to the file `name` (made or emptied) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// Whether anything (a file, a directory, a link) stands at `path`; the bytes of a file
// (empty when it cannot be read).
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);

}  // namespace kittest
