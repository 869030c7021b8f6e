// SPDX-License-Identifier: MIT
// Reading the command line into its parts: the prefixes of the output-file argument, and the
// count of arguments.
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "command_line.hpp"
#include "exit_codes.hpp"
#include "tool/exit.hpp"
#include "tool/say.hpp"

namespace {

// Checks the parsing of twyn's arguments without running a command. One test feeds ParseOutputFile
// a table of prefixes; the other goes through Parse, which builds an argument vector, silences
// messages and hands back the code, while the parts land in the caller's CommandLine.
TEST(ParseOutputFile, ReadsThePrefixesOnlyAtTheStartAndInOrder) {
  const struct {
    const char* argument;
    const char* name;
    bool append;
    bool deleteOnSuccess;
  } cases[] = {
      {"log", "log", false, false},
      {"#log", "log", false, true},
      {"+log", "log", true, false},
      {"#+log", "log", true, true},
      {"+#log", "#log", true, false},  // a "+" first makes the "#" part of the name
      {"##log", "#log", false, true},
      {"#++log", "+log", true, true},
      {"dir/#+log", "dir/#+log", false, false},
      {"#", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const twyn::OutputFile output = twyn::ParseOutputFile(c.argument);
    EXPECT_EQ(output.name, c.name);
    EXPECT_EQ(output.append, c.append);
    EXPECT_EQ(output.deleteOnSuccess, c.deleteOnSuccess);
  }
}

// Runs ParseCommandLine on `words` (after the program name) with the messages sent nowhere.
int Parse(std::vector<std::string> words, twyn::CommandLine& commandLine) {
  std::vector<char*> argv{const_cast<char*>("twyn")};
  // The pointers reach into words, the function's own copy, which stays alive until the return.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int saved = tool::MessageDescriptor();
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  tool::SetMessageDescriptor(sink);
  // The count leaves out the closing null: two words make four entries and a count of 3.
  const int code =
      twyn::ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data(), commandLine);
  // Put back before the sink is closed, so that no later message goes to a closed descriptor.
  tool::SetMessageDescriptor(saved);
  close(sink);
  return code;
}

TEST(ParseCommandLine, TakesExactlyTheFileArgumentAndOneCommandLine) {
  twyn::CommandLine commandLine;
  ASSERT_EQ(Parse({"#+build.log", "make -C lib  all"}, commandLine), tool::kGoOn);
  EXPECT_EQ(commandLine.output.name, "build.log");
  EXPECT_TRUE(commandLine.output.append);
  EXPECT_TRUE(commandLine.output.deleteOnSuccess);
  // The double space must survive, as the command is a single argument.
  EXPECT_EQ(commandLine.command, "make -C lib  all");

  // None, one and three words all miss the required two, and a refusal must leave the output name
  // empty.
  for (const auto& words :
       std::vector<std::vector<std::string>>{{}, {"log"}, {"log", "dir", "*.*"}}) {
    twyn::CommandLine untouched;
    EXPECT_EQ(Parse(words, untouched), twyn::kExitUsage) << words.size();
    EXPECT_EQ(untouched.output.name, "");
  }
}

}  // namespace
