#include "changes_file.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "definitions.hpp"
#include "exit_codes.hpp"
#include "kit/parse.hpp"
#include "line_reader.hpp"
#include "messages.hpp"

namespace texweave {
namespace {

// Reads the From and To fields at `pos`; true when both are there and nothing follows.
bool ReadFields(std::string_view line, std::size_t pos, std::string& from, std::string& to) {
  return ReadField(line, pos, from) == kFieldOk && ReadField(line, pos, to) == kFieldOk &&
         pos >= line.size();
}

// One line of the changes file: 0 when it is blank, a comment or a good definition.
int LoadLine(std::string_view piece, int lineNumber, const char* path, ChangeList& list) {
  const kit::ParseSets sets;
  const std::string_view line = piece.substr(0, kit::TrimmedLength(sets, piece, ";;"));
  std::size_t pos = kit::SkipWhiteSpace(sets, line);
  if (pos >= line.size() || line[pos] == ';') return 0;

  std::array<char, kMaxPiece + 1> keyword{};
  std::size_t length = 0;
  kit::NextToken(sets, line, pos, keyword, length);
  if (std::string_view(keyword.data(), length) != text::kDefineKeyword) {
    std::fprintf(stderr, text::kLineInvalid, lineNumber, path);
    return kExitBadDefinition;
  }
  std::string from;
  std::string to;
  if (!ReadFields(line, pos, from, to)) {
    std::fprintf(stderr, text::kLineBadlyFormatted, lineNumber, path);
    return kExitBadDefinition;
  }
  Define(list, std::move(from), std::move(to));
  return 0;
}

}  // namespace

int LoadChangesFile(const char* path, ChangeList& list) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, text::kCannotOpenChanges, path);
    return kExitNoChangesFile;
  }
  LineReader reader(file);
  std::string piece;
  int lineNumber = 0;
  int result = 0;
  while (result == 0 && reader.Next(piece)) result = LoadLine(piece, ++lineNumber, path, list);
  if (result == 0 && reader.Failed()) {
    std::fprintf(stderr, text::kReadErrorChanges, path);
    result = kExitChangesReadError;
  }
  std::fclose(file);
  return result;
}

void DefineInLine(std::string_view directive, const char* inFileName, std::int64_t lineNumber,
                  ChangeList& list) {
  const kit::ParseSets sets;
  const std::string_view line = directive.substr(0, kit::TrimmedLength(sets, directive, ";;"));
  const int number = static_cast<int>(lineNumber);
  // The keyword token, and whatever runs on from it up to white space, is skipped.
  std::array<char, kMaxPiece + 1> keyword{};
  std::size_t length = 0;
  std::size_t pos = 0;
  kit::NextToken(sets, line, pos, keyword, length);

  std::string from;
  std::string to;
  if (!ReadFields(line, pos, from, to)) {
    std::fprintf(stderr, text::kInlineBadHead, inFileName, number);
    text::Put(stderr, line);
    text::Put(stderr, text::kInlineBadTail);
    return;
  }
  if (to.empty()) {
    std::printf(text::kWillRemoveHead, inFileName, number);
    text::Put(stdout, from);
    text::Put(stdout, text::kWillRemoveTail);
    Define(list, std::move(from), std::nullopt);
    return;
  }
  std::printf(text::kWillTranslateHead, inFileName, number);
  text::Put(stdout, from);
  text::Put(stdout, text::kWillTranslateMiddle);
  text::Put(stdout, to);
  text::Put(stdout, text::kWillTranslateTail);
  Define(list, std::move(from), std::move(to));
}

}  // namespace texweave
