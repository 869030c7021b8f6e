// SPDX-License-Identifier: MIT
#pragma once
// Every text that TEXWEAVE prints, word for word. "\xAE" and "\xAF" are single bytes, the
// guillemets of the PC code pages.
#include <string_view>

namespace texweave::messages {

// The banner prints both numbers with %ld, so they stay long; a change of type here needs a
// matching change in the format.
inline constexpr long kVersionMajor = 96;
inline constexpr long kVersionMinor = 235;

// A printf format: 96 and 235 come out as "96.235", and a minor number of 7 would be padded to
// "96.007".
inline constexpr char kBanner[] =
    "[]--------------------------------------------------[]\n"
    "| TEXWEAVE.EXE, version %02ld.%03ld (Search/Replace text) |\n"
    "[]--------------------------------------------------[]\n"
    "\n";

// Also a format, with two strings to fill in after OutFileName. A percent sign added to this text
// would have to be doubled.
inline constexpr char kUsage[] =
    "CORRECT SYNTAX:\n"
    "\tTEXWEAVE[.EXE]  ChangesFile  InFileName  OutFileName [%s] [%s]\n"
    "\n"
    "The ChangesFile contains lines of the form:\n"
    "\n"
    "    #define  FromString  ToString\n"
    "\n"
    "Blank lines or lines starting with \";\" are comments and \";;\" begins\n"
    "an inline comment.\n"
    "\n"
    "The From or To strings may be quoted (single or double) if not quoted\n"
    "then any embedded \"0x??\" strings are converted to character format.\n"
    "\a\a";

inline constexpr char kOptionStop[] = "$StopTextChanges";
inline constexpr char kOptionRemoveBlank[] = "$RemoveBlankLines";
inline constexpr char kDebugVariable[] = "TEXWEAVE_DEBUG";
inline constexpr char kSourceDateEpochVariable[] = "SOURCE_DATE_EPOCH";
inline constexpr char kDefineKeyword[] = "$DefineTextChange";

// Start-up and files.
inline constexpr char kNoDefinitions[] = "No definitions found in \"%s\"\a\n";
inline constexpr char kCannotOpenInput[] = "ERROR: Can open the input file \"%s\"\a\a\n\n";
inline constexpr char kCannotOpenOutput[] = "ERROR: Can open the output file \"%s\"\a\a\n\n";
inline constexpr char kOutputIsInput[] = "ERROR: The output file \"%s\" is the input file\a\a\n\n";
inline constexpr char kReadErrorInput[] = "ERROR: Read error on the input file \"%s\"\a\a\n\n";
inline constexpr char kWriteErrorOutput[] = "ERROR: Write error on the output file \"%s\"\a\a\n\n";
// Takes no argument, so no text has to be put together when memory has run out. The two \a bytes
// are the two tones.
inline constexpr char kOutOfMemory[] = "ERROR: Not enough memory to go on\a\a\n\n";
inline constexpr char kBadSourceDateEpoch[] =
    "ERROR: SOURCE_DATE_EPOCH \"%s\" is not a whole number of seconds\a\a\n\n";
// The value is shown as text, because a number out of range may not fit the type it would be
// printed from.
inline constexpr char kSourceDateEpochOutOfRange[] =
    "ERROR: SOURCE_DATE_EPOCH \"%s\" is out of range\a\a\n\n";
inline constexpr char kWriteErrorStdout[] = "ERROR: Write error on standard output\a\a\n\n";

// The changes file and in-line definitions.
inline constexpr char kCannotOpenChanges[] = "ERROR: Can't open the definition file \"%s\"\a\n";
// The line number comes first and the file name second, the reverse of the in-line notes below,
// which start with "%s(%d)".
inline constexpr char kLineInvalid[] =
    "ERROR: Line %d of the definition file \"%s\" is invalid\a\n";
inline constexpr char kLineBadlyFormatted[] =
    "ERROR: Line %d of the definition file \"%s\" is incorrectly formatted\a\n";
inline constexpr char kReadErrorChanges[] = "ERROR: Read error on the definition file \"%s\"\a\n";
// %ld matches the long request number, but %d takes an int, so a std::size_t has to be converted
// before it is passed.
inline constexpr char kMallocFailed[] =
    "ERROR: malloc() #%ld failed trying to allocate %d bytes of memory.\a\n";
// The in-line texts may hold any byte: each note is put together from these pieces and the
// texts as they are, and printed in one write.
inline constexpr char kInlineBadHead[] = "ERROR: %s(%d): Incorrectly formatted definition \"";
inline constexpr char kInlineBadTail[] = "\"\a\n";
// With the name x.txt, the number 7 and the texts a and b, the pieces give: x.txt(7): Will
// translate "a" to "b".
inline constexpr char kWillTranslateHead[] = "%s(%d): Will translate \"";
inline constexpr char kWillTranslateMiddle[] = "\" to \"";
inline constexpr char kWillTranslateTail[] = "\"\n";
inline constexpr char kWillRemoveHead[] = "%s(%d): Will remove any existing definition for \"";
inline constexpr char kWillRemoveTail[] = "\"\n";

// Debug traces.
inline constexpr std::string_view kTraceSource = "SOURCE  >";
inline constexpr std::string_view kTraceFrom = "    FROM=\xAE";
// A hex escape runs on for as long as hex digits follow, so the space after \xAF is what ends it.
// A letter from A to F put there would become part of the escape.
inline constexpr std::string_view kTraceTo = "\xAF TO=\xAE";
inline constexpr std::string_view kTraceToEnd = "\xAF\n";
inline constexpr std::string_view kTraceAfter = "AFTER   >";
inline constexpr std::string_view kTraceBlank = "BLANK -->";

// Summary report.
inline constexpr char kChangesHead[] = "CHANGES\n~~~~~~~\n";
// The count is a long long set right in four columns: 12 gets two spaces before it, and counts
// above 9999 widen the column.
inline constexpr char kChangeUseHead[] = "\t%4lld x \"";
inline constexpr char kChangeUseTail[] = "\"\n";
// All four places are %s, so the counts must be turned into text first.
inline constexpr char kTotals[] = "%s changes made to %s.  %s lines out of %s processed.\n\n";

}  // namespace texweave::messages
