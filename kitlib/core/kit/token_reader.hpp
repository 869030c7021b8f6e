// SPDX-License-Identifier: MIT
#pragma once
// The one reader behind the parsing routines of kit/parse.hpp, over either kind of text: a
// string view, which ends at its size, or a NUL-terminated text, which ends at its NUL and is
// never measured first. Inline, so that the C interface reads a line without a further call
// for each token. The forms over a NUL-terminated text are the ones defined here.
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "kit/parse.hpp"

namespace kit {
namespace reader {

// The character that an escape pair stands for, or -1 when the pair is not allowed.
inline int Unescape(char after, char escape) {
  if (after == escape) return static_cast<unsigned char>(escape);
  switch (after) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '"': return '"';
    case '\'': return '\'';
    default: return -1;
  }
}

// The two ways a text can end, seen by the reader below through the same few questions:
// a string view ends at its size, a NUL-terminated text at its NUL. The reader takes them by
// value, so that their pointers stay in registers while tokens are stored: a store through a
// char pointer could otherwise change them, as far as the compiler can tell.
class ViewText {
 public:
  ViewText(const ParseSets& sets, std::string_view text) : classes_(sets.classes), text_(text) {}
  char operator[](std::size_t i) const { return text_[i]; }
  const char* Data() const { return text_.data(); }
  bool End(std::size_t i) const { return i >= text_.size(); }
  bool White(std::size_t i) const { return i < text_.size() && classes_->IsWhite(text_[i]); }
  // Whether a plain token ends at `i`: the end of the text, white space or a single-character
  // token.
  bool Stop(std::size_t i) const { return i >= text_.size() || classes_->IsStop(text_[i]); }

 private:
  const CharClasses* classes_;
  std::string_view text_;
};

class NulText {
 public:
  NulText(const ParseSets& sets, const char* text) : classes_(sets.classes), text_(text) {}
  char operator[](std::size_t i) const { return text_[i]; }
  const char* Data() const { return text_; }
  bool End(std::size_t i) const { return text_[i] == '\0'; }
  bool White(std::size_t i) const { return classes_->IsWhite(text_[i]); }  // never the NUL
  bool Stop(std::size_t i) const { return classes_->IsStopOrNul(text_[i]); }

 private:
  const CharClasses* classes_;
  const char* text_;
};

template <typename Text>
inline std::size_t Skip(Text text, std::size_t from) {
  while (text.White(from)) ++from;
  return from;
}

template <typename Text>
inline Token Next(const ParseSets& sets, Text text, std::size_t& pos, std::span<char> token,
                  std::size_t& length) {
  length = 0;
  const char escape = sets.escape;
  auto fail = [&](Token code) {
    if (!token.empty()) token[0] = '\0';
    return code;
  };
  const std::size_t start = Skip(text, pos);
  if (text.End(start)) return fail(Token::kNone);
  const char first = text[start];

  if (sets.IsSingle(first)) {
    if (token.size() < 2) return fail(Token::kTooLong);
    token[0] = first;
    token[1] = '\0';
    length = 1;
    pos = Skip(text, start + 1);
    return Token::kSingle;
  }

  if ((first == '"' || first == '\'') && escape == '\0') {
    // Without escapes a quoted text is everything up to the closing quote.
    char* out = token.data();
    char* const last = out + token.size() - 1;  // where the NUL of the longest token goes
    std::size_t i = start + 1;
    for (;; ++i) {
      if (text.End(i)) return fail(Token::kUnterminated);
      if (text[i] == first) break;
      if (out == last) return fail(Token::kTooLong);
      *out++ = text[i];
    }
    const std::size_t after = i + 1;
    if (!text.Stop(after)) return fail(Token::kBadAfterQuote);
    *out = '\0';
    length = static_cast<std::size_t>(out - token.data());
    pos = Skip(text, after);
    return Token::kQuoted;
  }

  if (first == '"' || first == '\'') {
    std::size_t count = 0;
    bool pending = false;
    std::size_t i = start + 1;
    for (;; ++i) {
      if (text.End(i)) return fail(Token::kUnterminated);
      char c = text[i];
      if (pending) {
        const int translated = Unescape(c, escape);
        if (translated < 0) return fail(Token::kBadEscape);
        c = static_cast<char>(translated);
        pending = false;
      } else if (escape != '\0' && c == escape) {
        pending = true;
        continue;
      } else if (c == first) {
        break;
      }
      if (++count >= token.size()) return fail(Token::kTooLong);
      token[count - 1] = c;
    }
    const std::size_t after = i + 1;
    if (!text.Stop(after)) return fail(Token::kBadAfterQuote);
    token[count] = '\0';
    length = count;
    pos = Skip(text, after);
    return Token::kQuoted;
  }

  std::size_t end = start + 1;  // the first character is neither white space nor a single one
  while (!text.Stop(end)) ++end;
  const std::size_t size = end - start;
  if (size >= token.size()) return fail(Token::kTooLong);
  std::memcpy(token.data(), text.Data() + start, size);
  token[size] = '\0';
  length = size;
  pos = Skip(text, end);
  return Token::kPlain;
}

}  // namespace reader

// SkipWhiteSpace and NextToken over the NUL-terminated `text` from `pos` on, by the same
// rules: the text ends at its NUL, found as the reader goes, so it is never measured first.
inline std::size_t SkipWhiteSpaceToNul(const ParseSets& sets, const char* text,
                                       std::size_t from = 0) {
  return reader::Skip(reader::NulText(sets, text), from);
}

inline Token NextTokenToNul(const ParseSets& sets, const char* text, std::size_t& pos,
                            std::span<char> token, std::size_t& length) {
  return reader::Next(sets, reader::NulText(sets, text), pos, token, length);
}

}  // namespace kit
