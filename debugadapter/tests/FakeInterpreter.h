// Starts the fake interpreter on a script and its scenario in a temporary
// folder, connects to it and talks to it through the adapter's framing.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BufferWriter.h"
#include "OVDebugClient.h"
#include "Socket.h"
#include "SpawnFake.h"
#include "TempDir.h"

class FakeInterpreter {
 public:
  // Writes `script` and `scenario` (JSON) into a fresh folder and starts
  // the fake on them.
  FakeInterpreter(const std::string& script, const std::string& scenario) {
    m_script = m_dir.Write("main.ov", script);
    m_dir.Write("main.ov.fake.json", scenario);
    // A free port is found, then the fake binds it: another test running
    // beside this one may take it in between, and a client would then talk
    // to that test's process. A fake that could not listen is started again
    // on another port.
    for (int attempt = 0; attempt < 20; ++attempt) {
      Start();
      if (!CouldNotListen()) break;
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }
  ~FakeInterpreter() {
    client.m_socket = -1;
    SocketClose(m_fd);
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }

  // The port the fake listens on.
  int port() const { return m_port; }
  // Waits (up to 10 s) until the fake has logged that it listens, so that a
  // single connection attempt of the adapter's client finds it.
  bool WaitListening() const {
    for (int i = 0; i < 500; ++i) {
      if (Log().find("\"event\":\"listen\"") != std::string::npos) return true;
      usleep(20000);
    }
    return false;
  }
  // The lines of the log that record a received message, in order.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    std::stringstream log(Log());
    std::string line;
    while (std::getline(log, line))
      if (line.find("\"event\":\"recv\"") != std::string::npos) lines.push_back(line);
    return lines;
  }

  // Connects, trying until the fake listens.
  bool Connect() {
    for (int i = 0; i < 200 && m_fd < 0; ++i) {
      m_fd = SocketConnect("127.0.0.1", m_port, 1000);
      if (m_fd < 0) usleep(20000);
    }
    client.m_socket = m_fd;
    return m_fd >= 0;
  }
  bool Send(int type, const BufferWriter& w) {
    return OVDebugClient::SendMsg(m_fd, type, w.GetBuffer(), w.GetLength());
  }
  bool Send(int type) { return OVDebugClient::SendMsg(m_fd, type, nullptr, 0); }
  // The next frame's type (-1: the connection ended), waiting up to 10 s.
  int Receive() {
    if (SocketWaitReadable(m_fd, 10000) != 1) return -2;
    return client.RecvFrame();
  }
  std::string Payload() const { return std::string(client.m_recvBuffer, client.m_recvLen); }
  // The fake's exit status, waiting for it to end.
  int Wait() {
    int status = 0;
    if (waitpid(m_pid, &status, 0) != m_pid) return -1;
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_dir / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Log() const { return Read("main.ov.fake.log"); }
  const std::string& script() const { return m_script; }

  OVDebugClient client;

 private:
  void Start() {
    m_dir.Write("main.ov.fake.log", "");
    int probe = SocketListen("127.0.0.1", 0, 1);
    m_port = SocketLocalPort(probe);
    SocketClose(probe);
    EXPECT_EQ(SpawnFake(OV_FAKE_INTERPRETER, m_dir.path() + "/", m_port, m_dir.Write("stdout", ""),
                        &m_pid),
              0);
  }
  // Waits (up to 10 s) until the fake listens, says it cannot, or ends for
  // another reason (left to the test, not reaped): true when it cannot.
  bool CouldNotListen() const {
    for (int i = 0; i < 500; ++i) {
      const std::string log = Log();
      if (log.find("\"event\":\"listen\"") != std::string::npos) return false;
      if (log.find("cannot listen") != std::string::npos) return true;
      siginfo_t info{};
      if (waitid(P_PID, (id_t)m_pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == m_pid)
        return false;
      usleep(20000);
    }
    return false;
  }

  TempDir m_dir;
  std::string m_script;
  int m_port = 0;
  int m_fd = -1;
  pid_t m_pid = -1;
  bool m_reaped = false;
};
