// Reading what a started child wrote and reaping it, for the tests that
// start processes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Everything readable from `fd` until its end.
inline std::string ReadAll(int fd) {
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

// Waits for the child and returns its status.
inline int Reap(int pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return status;
}

// What a child writes on its standard output, read through a pipe to its
// end: `start` starts the child with the pipe's write end (an int) as its
// standard output and returns its id. The child is reaped and must have
// ended with status 0.
template <class Start>
std::string OutputOf(Start start) {
  int out[2];
  if (pipe(out) != 0) {
    ADD_FAILURE() << "no pipe";
    return std::string();
  }
  int pid = start(out[1]);
  close(out[1]);
  std::string text = pid > 0 ? ReadAll(out[0]) : std::string();
  close(out[0]);
  EXPECT_GT(pid, 0);
  if (pid > 0) {
    int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return text;
}
