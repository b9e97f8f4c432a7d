// ovdebug started as an editor starts it: a copy of the executable in a
// folder of its own, whose orvane.cnf names a folder holding the fake
// interpreter as "orvane", and a script with its scenario beside it. The
// adapter is driven over pipes with framed DAP messages. Used by tests and
// benchmarks alike, so it reports failures by its results instead of
// through a test framework. Every read has a deadline.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Frame.h"

class AdapterProcess {
 public:
  // `addressLimit` (bytes, 0 for none) bounds the adapter's address space:
  // it is set in the started child before the adapter's program replaces
  // it, and the fake interpreter the adapter starts inherits it too.
  AdapterProcess(const std::string& adapter, const std::string& fake, const std::string& scenario,
                 long long addressLimit = 0) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ovadapter.XXXXXX";
    if (!mkdtemp(&pattern[0])) return;
    char* real = realpath(pattern.c_str(), nullptr);
    m_dir = real ? real : pattern;
    free(real);
    std::string interpreter = m_dir + "/interpreter";
    mkdir(interpreter.c_str(), 0755);
    std::string exe = m_dir + "/ovdebug";
    if (!Copy(adapter, exe) || !Copy(fake, interpreter + "/orvane")) return;
    Write(m_dir + "/orvane.cnf", "{\"orvanepath\":\"" + interpreter + "/\"}");
    program = Write(m_dir + "/main.ov", "var a = 1\nprint(a)\n");
    Write(program + ".fake.json", scenario);

    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::string errors = m_dir + "/stderr";
    m_pid = fork();
    if (m_pid == 0) {
      // Only calls that are safe between fork and exec.
      dup2(in[0], 0);
      dup2(out[1], 1);
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1], err})
        if (fd > 2) close(fd);
      if (addressLimit > 0) {
        struct rlimit limit = {(rlim_t)addressLimit, (rlim_t)addressLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      if (chdir(m_dir.c_str()) != 0) _exit(126);
      execl(exe.c_str(), exe.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_to = in[1];
    m_from = out[0];
    // Room for long answers, so that they cross in fewer reads (a pipe that
    // cannot grow keeps its size).
    fcntl(m_from, F_SETPIPE_SZ, 1 << 20);
    if (m_pid < 0) Close();
  }

  ~AdapterProcess() {
    Close();
    if (!m_dir.empty()) {
      std::string command = "rm -rf '" + m_dir + "'";
      int rc = system(command.c_str());
      (void)rc;
    }
  }

  bool Started() const { return m_pid > 0; }
  pid_t Pid() const { return m_pid; }
  const std::string& Dir() const { return m_dir; }

  // The order of a request's members: "seq" and "type" first, or last as
  // dap-mode writes them, after "command" and "arguments".
  enum class Order { kSeqFirst, kSeqLast };

  // Sends a request; its "seq".
  int Request(const std::string& command, const std::string& arguments = "{}",
              Order order = Order::kSeqFirst) {
    int seq = m_seq++;
    std::string head = "\"seq\":" + std::to_string(seq) + ",\"type\":\"request\"";
    std::string rest = "\"command\":\"" + command + "\",\"arguments\":" + arguments;
    std::string body =
        order == Order::kSeqFirst ? "{" + head + "," + rest + "}" : "{" + rest + "," + head + "}";
    std::string framed = Frame(body);
    // An adapter that has ended must not end the caller by SIGPIPE: the
    // signal is held while writing, and one it raised is taken back.
    sigset_t pipeSignal, saved;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
    size_t sent = 0;
    while (sent < framed.size()) {
      ssize_t n = m_to < 0 ? -1 : write(m_to, framed.data() + sent, framed.size() - sent);
      if (n <= 0) break;
      sent += (size_t)n;
    }
    struct timespec none = {0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return sent == framed.size() ? seq : -1;
  }

  // The next message the adapter writes; false when none comes in time.
  bool Next(std::string& text, int timeoutMs) {
    long long deadline = NowMs() + timeoutMs;
    size_t end;
    while ((end = m_pending.find("\r\n\r\n")) == std::string::npos)
      if (!Fill(m_pending, deadline)) return false;
    static const char kLength[] = "Content-Length: ";
    if (m_pending.compare(0, sizeof kLength - 1, kLength) != 0) return false;
    size_t length = strtoull(m_pending.c_str() + sizeof kLength - 1, nullptr, 10);
    m_pending.erase(0, end + 4);
    // A long body is read straight into its text, not through the buffer.
    text.swap(m_pending);
    m_pending.clear();
    if (text.size() > length) {
      m_pending.assign(text, length, std::string::npos);
      text.resize(length);
    }
    text.reserve(length);
    while (text.size() < length)
      if (!ReadInto(text, length - text.size(), deadline)) return false;
    return true;
  }

  // Reads messages until the response to `seq` and gives its text.
  bool Response(int seq, std::string& text, int timeoutMs) {
    std::string mark = ",\"request_seq\":" + std::to_string(seq) + ",";
    long long deadline = NowMs() + timeoutMs;
    while (Next(text, (int)(deadline - NowMs())))
      // Both are members of the message itself, written before its body
      // (and a text inside cannot hold a bare '"').
      if (text.find("\"type\":\"response\"") != std::string::npos &&
          text.find(mark) != std::string::npos)
        return true;
    return false;
  }

  // Reads messages until the event named `event`.
  bool Event(const std::string& event, int timeoutMs) {
    std::string mark = "\"event\":\"" + event + "\"";
    long long deadline = NowMs() + timeoutMs;
    std::string text;
    while (Next(text, (int)(deadline - NowMs())))
      if (text.find(mark) != std::string::npos) return true;
    return false;
  }

  // initialize and launch; true once the fake has stopped at its entry
  // (its scenario says "afterHandshake": "stop").
  bool LaunchStopped(int timeoutMs) {
    std::string text;
    int seq = Request("initialize", "{\"adapterID\":\"orvane\"}");
    if (!Response(seq, text, timeoutMs)) return false;
    seq = Request("launch", "{\"program\":\"" + program + "\"}");
    if (!Response(seq, text, timeoutMs) || text.find("\"success\":true") == std::string::npos)
      return false;
    return Event("stopped", timeoutMs);
  }

  // The first "variablesReference" in an answer, or 0 when it has none.
  static int VariablesReference(const std::string& answer) {
    size_t at = answer.find("\"variablesReference\":");
    return at == std::string::npos ? 0 : atoi(answer.c_str() + at + 21);
  }

  // The adapter's resident memory now ("VmRSS") and at its peak ("VmHWM"),
  // in bytes; -1 when unknown.
  long long Resident() const { return StatusKb("VmRSS:"); }
  long long Peak() const { return StatusKb("VmHWM:"); }

  // The processor time the adapter has used so far (user and system), in
  // seconds; -1 when unknown.
  double CpuSeconds() const {
    std::string path = "/proc/" + std::to_string(m_pid) + "/stat";
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[1024];
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = '\0';
    // The fields after the command's name (which may hold blanks and
    // parentheses): state is the 3rd field, utime the 14th, stime the 15th.
    const char* p = strrchr(line, ')');
    unsigned long long utime = 0, stime = 0;
    if (!p || sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                     &stime) != 2)
      return -1;
    return (double)(utime + stime) / sysconf(_SC_CLK_TCK);
  }

  // Ends the session: "disconnect", the end of the adapter's input, and a
  // kill when it has not ended within 10 s. The adapter's status, or -1.
  int Close() {
    if (m_pid <= 0) return m_status;
    if (m_to >= 0) {
      Request("disconnect", "{}");
      close(m_to);
      m_to = -1;
    }
    int status = 0;
    pid_t got = 0;
    for (int i = 0; i < 1000 && (got = waitpid(m_pid, &status, WNOHANG)) == 0; ++i) {
      // Drained, so that an adapter blocked on a full pipe can end.
      std::string ignored;
      if (!Fill(ignored, NowMs() + 10)) usleep(10000);
    }
    if (got == 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &status, 0);
    }
    m_status = got == m_pid ? status : -1;
    m_pid = -1;
    if (m_from >= 0) close(m_from);
    m_from = -1;
    return m_status;
  }

  std::string program;

 private:
  // Real time: the adapter and the interpreter run in processes of their own.
  static long long NowMs() { return SystemClock()->NowMs(); }

  static bool Copy(const std::string& from, const std::string& to) {
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = in ? fopen(to.c_str(), "wb") : nullptr;
    bool ok = out != nullptr;
    char buffer[65536];
    size_t n;
    while (ok && (n = fread(buffer, 1, sizeof buffer, in)) > 0) ok = fwrite(buffer, 1, n, out) == n;
    if (in) fclose(in);
    if (out && fclose(out) != 0) ok = false;
    return ok && chmod(to.c_str(), 0755) == 0;
  }

  static std::string Write(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
    }
    return path;
  }

  // Appends at most `most` bytes that arrive before the deadline.
  bool ReadInto(std::string& text, size_t most, long long deadline) {
    long long left = deadline - NowMs();
    if (m_from < 0 || left <= 0) return false;
    struct pollfd p = {m_from, POLLIN, 0};
    if (poll(&p, 1, (int)left) != 1) return false;
    static char buffer[1 << 20];
    ssize_t n = read(m_from, buffer, most < sizeof buffer ? most : sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, (size_t)n);
    return true;
  }

  bool Fill(std::string& buffer, long long deadline) { return ReadInto(buffer, 65536, deadline); }

  long long StatusKb(const char* key) const {
    std::string path = "/proc/" + std::to_string(m_pid) + "/status";
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[256];
    long long kb = -1;
    size_t n = strlen(key);
    while (fgets(line, sizeof line, f))
      if (strncmp(line, key, n) == 0) kb = atoll(line + n);
    fclose(f);
    return kb < 0 ? -1 : kb * 1024;
  }

  std::string m_dir;
  std::string m_pending;
  pid_t m_pid = -1;
  int m_to = -1;
  int m_from = -1;
  int m_seq = 1;
  int m_status = -1;
};
