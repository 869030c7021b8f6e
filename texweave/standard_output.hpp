// SPDX-License-Identifier: MIT
#pragma once
// TEXWEAVE's standard output and standard error, both unbuffered.
// Notes, traces and the CHANGES list go to standard output, through the checked writer: a
// closed pipe is a write error, never a signal, and after the first failed write nothing more
// is written there while the run goes on. Every printed line, on either stream, is one
// tool::Line and leaves in one write.

namespace texweave {

// Makes standard output and standard error unbuffered and lets a closed pipe fail as a write
// error (SIGPIPE ignored); call it before anything is printed.
void StartStandardOutput();

// The end of a run whose result so far is `code`: when a write to standard output has
// failed, prints the message and turns success into exit code 248.
int FinishStandardOutput(int code);

}  // namespace texweave
