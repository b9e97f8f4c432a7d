// The command line of ovls: "ovls [HOME [LOCALE]]", or one of the options
// that print something and end the process before anything is written.
#pragma once

#include <cstdio>
#include <string>

enum class CommandLineAction {
  Serve,      // no option: serve LSP with the home folder and locale given
  Usage,      // "-h" or "--help"
  Version,    // "--version"
  BadOption,  // any other argument that begins with "-"
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::Serve;
  std::string option;  // the argument that chose the action
};

// The first argument that begins with "-" decides: an option is never taken
// for a folder or a locale.
CommandLine ReadCommandLine(int argc, const char* const argv[]);

// The usage text; `cnfPath` is where "orvane.cnf" is written.
std::string UsageText(const std::string& cnfPath);

// Prints what an action other than Serve prints (usage and version on `out`,
// an unknown option on `err`) and returns the process's exit status: 0, or
// 2 for an unknown option.
int AnswerCommandLine(const CommandLine& line, FILE* out, FILE* err);
