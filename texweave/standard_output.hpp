// SPDX-License-Identifier: MIT
#pragma once
// TEXWEAVE's standard output and standard error, both unbuffered.
// Notes, traces and the CHANGES list go to standard output, through the checked writer: a
// closed pipe is a write error, never a signal, and after the first failed write nothing more
// is written there while the run goes on. Messages go to standard error in one write each.
#include <string>
#include <string_view>

namespace texweave {

// Makes standard output and standard error unbuffered and lets a closed pipe fail as a write
// error (SIGPIPE ignored); call it before anything is printed.
void StartStandardOutput();

// The end of a run whose result so far is `code`: when a write to standard output has
// failed, prints the message and turns success into exit code 248.
int FinishStandardOutput(int code);

// Writes `bytes` to standard output as they are, NUL bytes included; nothing once standard
// output has failed.
void Print(std::string_view bytes);
[[gnu::format(printf, 1, 2)]] void PrintFormatted(const char* format, ...);

// The text that printf would print.
[[gnu::format(printf, 1, 2)]] std::string Formatted(const char* format, ...);

// Writes a message that may hold any byte to standard error, in one write.
void SayBytes(std::string_view message);

}  // namespace texweave
