/*
 * Checks the command line in two steps, as main uses it: arguments to action, then action to
 * printed text and exit status. Read and Answered wrap the two functions, so a test can chain them
 * and compare plain strings without starting a process.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "OutputCapture.h"

namespace {

CommandLine Read(std::vector<const char*> args) {
  // The program's name goes in front because ReadCommandLine starts at index 1; without it the
  // first argument of a case would be skipped.
  args.insert(args.begin(), "ovls");
  return ReadCommandLine((int)args.size(), args.data());
}

// What AnswerCommandLine prints on each stream, and its status.
struct Answer {
  int status;
  std::string out;
  std::string err;
};

Answer Answered(const CommandLine& line) {
  FILE* out = nullptr;
  FILE* err = nullptr;
  // AnswerCommandLine takes its streams as parameters, so each one is captured apart and a text
  // sent to the wrong one shows up.
  OutputCapture capturedOut(out), capturedErr(err);
  Answer a;
  a.status = AnswerCommandLine(line, out, err);
  a.out = capturedOut.Take();
  a.err = capturedErr.Take();
  return a;
}

}  // namespace

// Runs a table of argument lists through Read. For "/opt/ov --help" the folder is passed over at
// index 1 and the option at index 2 decides, giving Usage. A lone "-" and "--HELP" are bad
// options, since a leading "-" is enough and the spelling must match exactly.
TEST(CommandLine, OptionsAreNeverFolders) {
  struct Case {
    std::vector<const char*> args;
    CommandLineAction action;
    const char* option;
  } cases[] = {
      {{}, CommandLineAction::Serve, ""},
      {{"/opt/ov"}, CommandLineAction::Serve, ""},
      {{"/opt/ov", "_init_"}, CommandLineAction::Serve, ""},
      {{""}, CommandLineAction::Serve, ""},  // an empty home folder
      {{"--help"}, CommandLineAction::Usage, "--help"},
      {{"-h"}, CommandLineAction::Usage, "-h"},
      {{"--version"}, CommandLineAction::Version, "--version"},
      {{"/opt/ov", "--help"}, CommandLineAction::Usage, "--help"},
      {{"--help", "--bogus"}, CommandLineAction::Usage, "--help"},
      {{"--bogus", "--help"}, CommandLineAction::BadOption, "--bogus"},
      {{"-"}, CommandLineAction::BadOption, "-"},
      {{"-help"}, CommandLineAction::BadOption, "-help"},
      {{"--HELP"}, CommandLineAction::BadOption, "--HELP"},
      {{"/opt/ov", "-x"}, CommandLineAction::BadOption, "-x"},
  };
  for (const Case& c : cases) {
    CommandLine line = Read(c.args);
    // Only the first argument labels a failure, so the cases that begin with "/opt/ov" share one
    // label.
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.option, c.option) << shown;
  }
}

TEST(CommandLine, EachOptionPrintsOnItsStreamWithItsStatus) {
  Answer usage = Answered(Read({"--help"}));
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.err, "");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this line.
  EXPECT_EQ(usage.out.rfind("usage: ovls [HOME [LOCALE]]\n", 0), 0u) << usage.out;
  EXPECT_NE(usage.out.find("orvane.cnf"), std::string::npos);

  Answer version = Answered(Read({"--version"}));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out.rfind("ovls ", 0), 0u);
  EXPECT_EQ(version.out.back(), '\n');
  // "ovls \n" is what an empty version would print, so a longer text proves that one is there.
  EXPECT_GT(version.out.size(), std::string("ovls \n").size());

  Answer bad = Answered(Read({"--bogus"}));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("--bogus"), std::string::npos) << bad.err;
}

TEST(CommandLine, UsageNamesWhereTheFileIsWritten) {
  EXPECT_NE(UsageText("/usr/local/bin/orvane.cnf").find("/usr/local/bin/orvane.cnf"),
            std::string::npos);
  EXPECT_NE(UsageText("").find("beside this program"), std::string::npos);
}
