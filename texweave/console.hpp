#pragma once
// Standard output and standard error, both unbuffered, and the banner that opens every run.
// Notes, traces and the CHANGES list go to standard output; messages go to standard error in
// one write each, after what standard output holds.
#include <string>
#include <string_view>

namespace texweave {

// Makes standard output and standard error unbuffered and prints the banner.
void StartConsole();

// Writes `bytes` to standard output as they are, NUL bytes included.
void Print(std::string_view bytes);
[[gnu::format(printf, 1, 2)]] void PrintFormatted(const char* format, ...);

// The text that printf would print.
[[gnu::format(printf, 1, 2)]] std::string Formatted(const char* format, ...);

// Writes a message that may hold any byte to standard error, in one write.
void SayBytes(std::string_view message);

}  // namespace texweave
