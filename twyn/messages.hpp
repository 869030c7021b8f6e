// SPDX-License-Identifier: MIT
#pragma once
// Every text that twyn writes, word for word, in one place.

namespace twyn::messages {

// Capture set-up (written to the standard-error stream, which is then still the initial one).
inline constexpr char kPipeCreateFailed[] = "TWYN.EXE: DosCreatePipe() failed, OS/2 Rc = %lu.\n";
// Takes two strings in this order: the stream's name, then the reason.
inline constexpr char kCantDuplicate[] = "TWYN.EXE: Can't duplicate handle for %s, reason = %s.\n";
inline constexpr char kCantReassign[] = "TWYN.EXE: Can't reassign %s, reason = %s.\n";
inline constexpr char kStdoutName[] = "STDOUT";
inline constexpr char kStderrName[] = "STDERR";

// The reader.
inline constexpr char kCouldNotOpen[] = "TWYN.EXE: Could not open \"%s\", reason = %s.\n";
// %lu reads an unsigned long, so an int code such as errno has to be converted before it is
// passed.
inline constexpr char kPipeReadFailed[] = "TWYN.EXE: Error reading from pipe, OS/2 Rc = %lu.\n";
// Serves both failed writes and a failed close of the log; it takes only the file name, so no
// errno has to be kept for it.
inline constexpr char kWriteFailed[] = "TWYN.EXE: Write to \"%s\" seems to have failed.\n";

// The main program.
inline constexpr char kCantCapture[] = "TWYN.EXE: Can't capture stdout & stderr.\n";
// StartCapture fills this with the text of the errno it saved.
inline constexpr char kCantCreateThread[] =
    "TWYN.EXE: Can't create thread to read pipe, Reason = %s\n";
// Also used when the file to be deleted is already gone: the failed lstat then supplies the
// reason.
inline constexpr char kCouldNotDelete[] = "TWYN.EXE: Could not delete \"%s\", reason = %s.\n";

// The usage report.
inline constexpr char kVersion[] = "99.238";
// A reason carries no full stop of its own, because UsageError puts kReasonEnd straight after it.
inline constexpr char kReasonTooFew[] = "Require (1) the name of a file and (2) a command";
inline constexpr char kReasonTooMany[] = "The command must be quoted. Example: \"Dir *.*\"";
inline constexpr char kBannerFrame[] =
    "[]------------------------------------------------------------[]\n";
// The length of this text sets the padding after the version, so it can change without touching
// kBannerTextWidth.
inline constexpr char kBannerTitle[] = "| TWYN.EXE Version ";
// Counts the leading bar but not the closing one. A version longer than the 44 columns left would
// push the closing bar out of line.
inline constexpr int kBannerTextWidth = 63;  // the title line up to its closing "|"
// The two \a characters ring the terminal as part of the text, without an Alarm; the tab indents
// the reason that follows.
inline constexpr char kSyntaxErrorHead[] = "SYNTAX ERROR\n~~~~~~~~~~~~\n\a\a\t";
inline constexpr char kReasonEnd[] = ".\n\n";
// Printed as an argument of "%s", not as a format, so a percent sign added here would come out as
// it stands.
inline constexpr char kUsageText[] =
    "CORRECT SYNTAX\n"
    "~~~~~~~~~~~~~~~\n"
    "\tTWYN[.EXE]  [#][+]OutputFileName  \"CommandLine\"\n"
    "\n"
    "This program executes the command and redirects output to the file while still\n"
    "allowing output to appear on screen.  Other programs can do this however they\n"
    "take their input piped in (much easier), however the return code of the\n"
    "original command is LOST!  Not much chop in make files!  These other programs\n"
    "may do some magic to try and recreate a RC however sometimes the spell fails...\n"
    "\n"
    "Please note that the output file is only created if it will be of non-zero\n"
    "length.  If \"#\" specified then the file is deleted if the errorlevel is zero.\n"
    "If '+' was specifed the file is appended to if it exists.\n"
    "\n";

}  // namespace twyn::messages
