/*
 * Sorts the arguments of ovls into one action and answers the actions that end the process.
 * ReadCommandLine only classifies and prints nothing; main hands its result to AnswerCommandLine
 * for any action but Serve and exits with the status returned.
 */
#include "CommandLine.h"

#include "OrvaneCnf.h"

CommandLine ReadCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty string, and the empty test comes before arg[0], so an empty
    // HOME is passed over and the action stays Serve.
    const std::string arg = argv[i] ? argv[i] : "";
    if (arg.empty() || arg[0] != '-') continue;
    line.option = arg;
    if (arg == "-h" || arg == "--help")
      line.action = CommandLineAction::Usage;
    else if (arg == "--version")
      line.action = CommandLineAction::Version;
    else
      line.action = CommandLineAction::BadOption;
    // Stopping here lets the first option win: "--bogus --help" gives BadOption with "--bogus",
    // not the usage.
    break;
  }
  return line;
}

std::string UsageText(const std::string& cnfPath) {
  const std::string where = cnfPath.empty() ? "beside this program" : cnfPath;
  return "usage: ovls [HOME [LOCALE]]\n"
         "       ovls --help | -h | --version\n"
         "\n"
         "The Orvane language server: it speaks LSP on standard input and output.\n"
         "\n"
         "  HOME     the Orvane interpreter's home folder. Imports are also looked\n"
         "           for there, and the libraries in its lib/ and ext/ folders are\n"
         "           offered in completion. It is recorded in orvane.cnf, written\n"
         "           at " +
         where +
         ",\n"
         "           where ovdebug reads it to launch the interpreter.\n"
         "  LOCALE   the locale; \"_init_\" rebuilds the built-in catalog at start.\n";
}

int AnswerCommandLine(const CommandLine& line, FILE* out, FILE* err) {
  switch (line.action) {
    case CommandLineAction::Usage:
      fputs(UsageText(OrvaneCnfPath()).c_str(), out);
      return 0;
    case CommandLineAction::Version:
      // The pieces are joined at compile time, so OV_VERSION must be a string literal.
      fputs("ovls " OV_VERSION "\n", out);
      return 0;
    case CommandLineAction::BadOption:
      fprintf(err, "ovls: unknown option %s (ovls --help shows the usage)\n", line.option.c_str());
      return 2;
    case CommandLineAction::Serve:
      break;
  }
  return 0;
}
