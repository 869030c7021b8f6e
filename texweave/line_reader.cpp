#include "line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace texweave {

LineReader::LineReader(std::FILE* file)
    : file_(file), buffer_(std::make_unique<char[]>(kBufferSize)) {}

bool LineReader::Fill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
  if (end_ != 0) return true;
  atEnd_ = true;
  failed_ = std::ferror(file_) != 0;
  return false;
}

bool LineReader::Next(std::string& piece) {
  piece.clear();
  for (;;) {
    if (begin_ == end_ && !Fill()) return !failed_ && !piece.empty();
    const char* start = buffer_.get() + begin_;
    const std::size_t take = std::min(end_ - begin_, kMaxPiece - piece.size());
    if (const void* newline = std::memchr(start, '\n', take)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
      piece.append(start, length);
      begin_ += length;
      return true;
    }
    piece.append(start, take);
    begin_ += take;
    if (piece.size() == kMaxPiece) return true;
  }
}

}  // namespace texweave
