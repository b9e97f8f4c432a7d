// ovls: the Orvane language server, speaking LSP on standard input and
// output.
#include <csignal>
#include <cstdio>

#include "CommandLine.h"
#include "LSRequest.h"
#include "Log.h"
#include "MethodTable.h"
#include "OVLanguageServer.h"
#include "PlatformLinux.h"
#include "StartUp.h"

int main(int argc, char* argv[]) {
  // A client that goes away must not kill the server in the middle of a
  // write; the loop then ends at the end of its input.
  signal(SIGPIPE, SIG_IGN);
  // "--help", "--version" and mistyped options answer and end here, before
  // anything is recorded.
  const CommandLine line = ReadCommandLine(argc, argv);
  if (line.action != CommandLineAction::Serve) return AnswerCommandLine(line, stdout, stderr);
  KeepFreedMemory();

  // The platform object exists before the log, which takes its lock from
  // it; the log writes no file.
  PlatformLinux::GetPlatform();
  Log* log = new Log(nullptr, "ovls");
  log->SetWriteFile(false);
  g_pLog = log;
  // The home folder, its library listing and "orvane.cnf", the locale.
  StartUp(argc, argv);

  InitHandleMap();
  LSRequest request(stdin);
  int status = RunRequestLoop(request);
  fflush(stdout);
  return status;
}
