// The fake interpreter started as the adapter starts it: running main.ov of
// the folder `root` (given with its closing '/'), listening on `port`, its
// input empty and its output written to the file `out`. Used by tests and
// benchmarks alike, so it reports by its result: posix_spawn's, 0 when the
// fake started (its id then in `pid`).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>

extern char** environ;

inline int SpawnFake(const std::string& exe, const std::string& root, int port,
                     const std::string& out, pid_t* pid) {
  std::string rootArg = "-rootpath=" + root;
  std::string portArg = "-debugport=" + std::to_string(port);
  const char* argv[] = {exe.c_str(),     "-run",          rootArg.c_str(),
                        "-code=main.ov", portArg.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY, 0);
  int result = posix_spawn(pid, exe.c_str(), &actions, nullptr, (char**)argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}
