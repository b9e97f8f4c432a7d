// Latency of ovls as an editor sees it. The built `ovls` is started over
// pipes and driven as an editor drives it: every message framed, its body
// JSON, the whole text in every didChange. On generated scripts of 1,000,
// 5,000 and 20,000 lines, with 1, 50 and 200 such documents open, it times
// (from the first byte written to the last byte of the answer read):
// didOpen and didChange to their publishDiagnostics, hover, definition,
// completion after "." and after "new ", completionItem/resolve and
// formatting; and, in fresh processes, initialize (the catalog is built when
// the process starts). Each row gives the median, the 95th percentile and
// the peak resident memory of the ovls process (VmHWM) after that step.
//
// The rows marked "in server" time the same messages inside the server's own
// request loop: in a forked copy of this program that links the server, each
// message is read from memory and RunRequest is timed from the moment the
// message's last byte has been read until the answer's last byte has been
// written (to /dev/null); the pipes and the client are left out.
//
//   latency_bench [--smoke] [--lines N,N..] [--docs N,N..] [--samples N] [--ovls PATH]
//
// --smoke runs tiny sizes once, to show that the program still works; no
// figure is ever compared with a limit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Frame.h"
#include "Json.h"
#include "LSRequest.h"
#include "LSResponse.h"
#include "MethodTable.h"
#include "OVLanguageServer.h"
#include "Percentile.h"
#include "ScriptGenerator.h"
#include "StartUp.h"

#ifndef OVLS_PATH
#define OVLS_PATH "ovls"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "latency_bench: %s\n", what.c_str());
  exit(1);
}

// ---------------------------------------------------------------------------
// The messages, as an editor writes them.

std::string Quoted(const std::string& text) {
  std::string out;
  Json::WriteString(out, text);
  return out;
}

std::string Request(int id, const std::string& method, const std::string& params) {
  return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"" + method +
         "\",\"params\":" + params + "}";
}

std::string Notification(const std::string& method, const std::string& params) {
  return "{\"jsonrpc\":\"2.0\",\"method\":\"" + method + "\",\"params\":" + params + "}";
}

std::string Uri(int doc) { return "file:///bench/doc" + std::to_string(doc) + ".ov"; }

std::string DidOpen(int doc, const std::string& text) {
  return Notification("textDocument/didOpen", "{\"textDocument\":{\"uri\":\"" + Uri(doc) +
                                                  "\",\"languageId\":\"orvane\",\"version\":1,"
                                                  "\"text\":" +
                                                  Quoted(text) + "}}");
}

std::string DidChange(int doc, int version, const std::string& text) {
  return Notification("textDocument/didChange",
                      "{\"textDocument\":{\"uri\":\"" + Uri(doc) +
                          "\",\"version\":" + std::to_string(version) +
                          "},\"contentChanges\":[{\"text\":" + Quoted(text) + "}]}");
}

std::string Place(int doc, int line, int character) {
  return "\"textDocument\":{\"uri\":\"" + Uri(doc) +
         "\"},\"position\":{\"line\":" + std::to_string(line) +
         ",\"character\":" + std::to_string(character) + "}";
}

const char kInitializeParams[] =
    "{\"processId\":null,\"rootUri\":\"file:///bench\",\"capabilities\":{\"textDocument\":{"
    "\"hover\":{\"contentFormat\":[\"markdown\",\"plaintext\"]},\"completion\":{"
    "\"completionItem\":{\"snippetSupport\":true}}}}}";

// The line and column (bytes; the generated text is ASCII) just after the
// first `needle` of `text`, moved by `shift`.
void Find(const std::string& text, const std::string& needle, int shift, int& line, int& col) {
  size_t at = text.find(needle);
  if (at == std::string::npos) Fail("the generated script lacks \"" + needle + "\"");
  at += needle.size() + shift;
  size_t lineStart = text.rfind('\n', at - 1);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  line = (int)std::count(text.begin(), text.begin() + (long)lineStart, '\n');
  col = (int)(at - lineStart);
}

// The text with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) Fail("the generated script lacks \"" + from + "\"");
  return text.replace(at, from.size(), to);
}

// ---------------------------------------------------------------------------
// Where the messages go: ovls over pipes, or the request loop in this process.

class Server {
 public:
  virtual ~Server() = default;
  // Sends a notification and waits for the publishDiagnostics of `uri`;
  // returns the time from the first byte sent to the last byte received.
  virtual double Notify(const std::string& body, const std::string& uri) = 0;
  // Sends a request and waits for its answer, which `answer` receives.
  virtual double Ask(const std::string& body, int id, std::string* answer) = 0;
  // Peak resident memory in MB; negative when not known.
  virtual double PeakMb() = 0;
};

class PipeServer final : public Server {
 public:
  explicit PipeServer(const std::string& path) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) Fail("pipe");
    m_started = Clock::now();
    m_pid = fork();
    if (m_pid < 0) Fail("fork");
    if (m_pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      execl(path.c_str(), path.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_to = in[1];
    m_from = out[0];
  }
  ~PipeServer() override {
    close(m_to);
    close(m_from);
    int status;
    waitpid(m_pid, &status, 0);
  }

  Clock::time_point Started() const { return m_started; }

  double Notify(const std::string& body, const std::string& uri) override {
    Clock::time_point start = Clock::now();
    Write(body);
    for (;;) {
      Clock::time_point end;
      JsonRoot message = ReadMessage(end);
      JsonObject* method = message.m_pRoot->GetValue("method");
      JsonObject* params = message.m_pRoot->GetValue("params");
      std::string name, got;
      if (JsonText(method, name) && name == "textDocument/publishDiagnostics" && params &&
          JsonText(params->GetValue("uri"), got) && got == uri)
        return Ms(end - start);
    }
  }

  double Ask(const std::string& body, int id, std::string* answer) override {
    return AskFrom(Clock::now(), body, id, answer);
  }

  // As Ask, timed from `start`.
  double AskFrom(Clock::time_point start, const std::string& body, int id, std::string* answer) {
    Write(body);
    for (;;) {
      Clock::time_point end;
      JsonRoot message = ReadMessage(end);
      if (!message.m_pRoot->GetValue("method") && message.m_pRoot->GetValue("id") &&
          JsonIntMember(message.m_pRoot, "id") == id) {
        if (answer) *answer = m_body;
        return Ms(end - start);
      }
    }
  }

  double PeakMb() override {
    FILE* f = fopen(("/proc/" + std::to_string(m_pid) + "/status").c_str(), "r");
    if (!f) return -1;
    char line[256];
    double kb = -1;
    while (fgets(line, sizeof line, f))
      if (strncmp(line, "VmHWM:", 6) == 0) kb = atof(line + 6);
    fclose(f);
    return kb < 0 ? kb : kb / 1024.0;
  }

 private:
  void Write(const std::string& body) {
    std::string framed = Frame(body);
    size_t done = 0;
    while (done < framed.size()) {
      ssize_t n = write(m_to, framed.data() + done, framed.size() - done);
      if (n <= 0) Fail("ovls stopped reading");
      done += (size_t)n;
    }
  }

  // Reads bytes into m_buffer, failing after 60 s without any.
  void Fill() {
    pollfd p{m_from, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) Fail("no answer from ovls within 60 s");
    char chunk[65536];
    ssize_t n = read(m_from, chunk, sizeof chunk);
    if (n <= 0) Fail("ovls ended its output");
    m_buffer.append(chunk, (size_t)n);
  }

  // The next message; `end` is when its last byte arrived.
  JsonRoot ReadMessage(Clock::time_point& end) {
    size_t headerEnd;
    while ((headerEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) Fill();
    const char* key = "Content-Length: ";
    size_t at = m_buffer.find(key);
    if (at == std::string::npos || at > headerEnd) Fail("a message without Content-Length");
    size_t length = strtoul(m_buffer.c_str() + at + strlen(key), nullptr, 10);
    size_t total = headerEnd + 4 + length;
    while (m_buffer.size() < total) Fill();
    end = Clock::now();
    m_body = m_buffer.substr(headerEnd + 4, length);
    m_buffer.erase(0, total);
    JsonRoot root = Json::CreateJson(m_body.c_str());
    if (!root.m_pRoot) Fail("a message that is not JSON: " + m_body.substr(0, 200));
    return root;
  }

  pid_t m_pid;
  int m_to, m_from;
  Clock::time_point m_started;
  std::string m_buffer, m_body;
};

// The server's request loop in this process (used in a forked child only:
// the workspace is this process's global one). Each message is read from
// memory by the server's own reader; the clock runs from the end of that
// read to the end of the request's handling, when the answer has been
// written and flushed.
class InProcessServer final : public Server {
 public:
  InProcessServer() {
    KeepFreedMemory();  // as ovls does
    m_sink = fopen("/dev/null", "wb");
    g_pServerOutput = m_sink;
    InitHandleMap();
  }
  double Notify(const std::string& body, const std::string&) override { return Run(body); }
  double Ask(const std::string& body, int, std::string* answer) override {
    if (answer) Fail("in-server answers are not kept");
    return Run(body);
  }
  double PeakMb() override { return -1; }

 private:
  double Run(const std::string& body) {
    std::string framed = Frame(body);
    FILE* in = fmemopen(&framed[0], framed.size(), "rb");
    LSRequest request(in);
    if (!request.Init()) Fail("the server's reader took no message");
    unsigned long before = LSResponse::SentCount();
    Clock::time_point start = Clock::now();
    RunRequest(request);
    double ms = Ms(Clock::now() - start);
    if (LSResponse::SentCount() == before) Fail("no answer in the server");
    fclose(in);
    return ms;
  }
  FILE* m_sink;
};

// ---------------------------------------------------------------------------
// The steps and the table.

struct Row {
  std::string what;
  std::vector<double> samples;
  double peakMb = -1;
};

struct Config {
  int lines;
  int docs;
  int samples;
};

// The first item of a completion answer, for completionItem/resolve.
std::string FirstItem(const std::string& answer) {
  JsonRoot root = Json::CreateJson(answer.c_str());
  JsonObject* result = root.m_pRoot->GetValue("result");
  JsonObject* list = result ? result->GetValue("items") : nullptr;
  if (!list && result && result->m_type == JSON_ARR) list = result;
  JsonObject* first = list ? list->GetArrayValue(0) : nullptr;
  if (!first) Fail("an empty completion list: " + answer.substr(0, 200));
  JsonRoot holder = Json::CreateEmptyJson();
  holder.m_pRoot->AddOtherJson("item", first);    // a copy
  std::string text = Json::CreateString(holder);  // {"item":{...}}
  return text.substr(8, text.size() - 9);
}

// One configuration against one server: every step, each a row. `inServer`
// marks the rows of the in-process loop, which keeps no answers.
std::vector<Row> RunSteps(Server& server, const Config& c, bool inServer) {
  std::vector<Row> rows;
  int id = 1;
  server.Ask(Request(id, "initialize", kInitializeParams), id, nullptr);
  ++id;
  // Every document has names of its own; a unit is more than 70 lines.
  const int unitsPerDoc = c.lines / 70 + 1;
  const std::string base = GenerateScript(c.lines, 0);
  auto add = [&](const std::string& what, std::vector<double> samples) {
    Row r{what, std::move(samples), server.PeakMb()};
    rows.push_back(std::move(r));
  };

  std::vector<double> opens;
  for (int d = c.docs - 1; d >= 0; --d) {
    const std::string text = d == 0 ? base : GenerateScript(c.lines, d * unitsPerDoc);
    opens.push_back(server.Notify(DidOpen(d, text), Uri(d)));
  }
  add("didOpen -> diagnostics", opens);

  // Two texts that differ by one edit, sent in turn as the whole text.
  const std::string edited = Replaced(base, "const LIMIT0 = 100;", "const LIMIT0 = 101;");
  int version = 2;
  std::vector<double> changes;
  for (int i = 0; i < c.samples; ++i)
    changes.push_back(server.Notify(DidChange(0, version++, i % 2 ? base : edited), Uri(0)));
  if (c.samples % 2) server.Notify(DidChange(0, version++, base), Uri(0));
  add("didChange -> diagnostics", changes);

  // Each request is asked c.samples times; over pipes its first answer
  // must carry a result, so that what is timed is a real answer.
  auto repeat = [&](const std::string& method, const std::string& params) {
    std::vector<double> samples;
    for (int i = 0; i < c.samples; ++i, ++id) {
      std::string answer;
      samples.push_back(
          server.Ask(Request(id, method, params), id, inServer || i ? nullptr : &answer));
      if (!inServer && i == 0) {
        JsonRoot root = Json::CreateJson(answer.c_str());
        JsonObject* result = root.m_pRoot->GetValue("result");
        if (!result || result->m_type == JSON_NULL || result->Size() == 0)
          Fail(method + " answered no result: " + answer.substr(0, 200));
      }
    }
    return samples;
  };
  int line, col;
  Find(base, "result.walk(", -3, line, col);  // on "walk"
  add("hover", repeat("textDocument/hover", "{" + Place(0, line, col) + "}"));
  Find(base, "new Node0(null", -8, line, col);  // on "Node0"
  add("definition", repeat("textDocument/definition", "{" + Place(0, line, col) + "}"));

  // As typed: the text changes, then the completion is asked for.
  const std::string dotted = Replaced(base, "  i = 0;\n", "  result.\n");
  server.Notify(DidChange(0, version++, dotted), Uri(0));
  Find(dotted, "  result.", 0, line, col);
  const std::string dot =
      "{" + Place(0, line, col) + ",\"context\":{\"triggerKind\":2,\"triggerCharacter\":\".\"}}";
  add("completion after \".\"", repeat("textDocument/completion", dot));
  if (!inServer) {
    std::string answer;
    server.Ask(Request(id, "textDocument/completion", dot), id, &answer);
    ++id;
    add("completionItem/resolve", repeat("completionItem/resolve", FirstItem(answer)));
  } else {
    add("completionItem/resolve",
        repeat("completionItem/resolve", "{\"label\":\"walk\",\"kind\":2,\"data\":1}"));
  }

  const std::string newed = Replaced(base, "  i = 0;\n", "  i = new No\n");
  server.Notify(DidChange(0, version++, newed), Uri(0));
  Find(newed, "  i = new No", 0, line, col);
  add("completion after \"new \"",
      repeat("textDocument/completion",
             "{" + Place(0, line, col) + ",\"context\":{\"triggerKind\":1}}"));

  server.Notify(DidChange(0, version++, base), Uri(0));
  add("formatting", repeat("textDocument/formatting",
                           "{\"textDocument\":{\"uri\":\"" + Uri(0) +
                               "\"},\"options\":{\"tabSize\":4,\"insertSpaces\":false}}"));
  return rows;
}

// The rows of the in-server loop, from a forked child through a pipe.
std::vector<Row> InServerRows(const Config& c) {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe");
  pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    close(fds[0]);
    InProcessServer server;
    std::string out;
    for (const Row& r : RunSteps(server, c, true)) {
      out += r.what;
      for (double s : r.samples) out += "\t" + std::to_string(s);
      out += "\n";
    }
    if (write(fds[1], out.data(), out.size()) != (ssize_t)out.size()) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) text.append(chunk, (size_t)n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the in-server run failed");
  std::vector<Row> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    Row r;
    std::istringstream fields(line);
    std::getline(fields, r.what, '\t');
    std::string value;
    while (std::getline(fields, value, '\t')) r.samples.push_back(atof(value.c_str()));
    r.what += " (in server)";
    rows.push_back(r);
  }
  return rows;
}

void PrintRow(int lines, int docs, const Row& r) {
  char mem[32] = "-";
  if (r.peakMb >= 0) snprintf(mem, sizeof mem, "%.1f", r.peakMb);
  printf("%7d %5d  %-40s %5zu %10.3f %10.3f %10s\n", lines, docs, r.what.c_str(), r.samples.size(),
         Percentile(r.samples, 0.5), Percentile(r.samples, 0.95), mem);
  fflush(stdout);
}

std::vector<int> Numbers(const char* text) {
  std::vector<int> out;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(atoi(part.c_str()));
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  signal(SIGPIPE, SIG_IGN);
  std::string ovls = OVLS_PATH;
  std::vector<int> lines = {1000, 5000, 20000}, docs = {1, 50, 200};
  int samples = 0;  // 0: by size
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--smoke") {
      lines = {60};
      docs = {1, 3};
      samples = 3;
    } else if (a == "--lines" && more) {
      lines = Numbers(argv[++i]);
    } else if (a == "--docs" && more) {
      docs = Numbers(argv[++i]);
    } else if (a == "--samples" && more) {
      samples = atoi(argv[++i]);
    } else if (a == "--ovls" && more) {
      ovls = argv[++i];
    } else {
      fprintf(stderr,
              "usage: latency_bench [--smoke] [--lines N,N..] [--docs N,N..] [--samples N] "
              "[--ovls PATH]\n");
      return 2;
    }
  }

  printf("ovls latency over pipes: %s\n", ovls.c_str());
  printf(
      "times in ms from the first byte sent to the last byte of the answer read; peak RSS "
      "(VmHWM) of ovls after the step\n");
  printf("%7s %5s  %-40s %5s %10s %10s %10s\n", "lines", "docs", "request", "n", "median", "p95",
         "peak MB");

  {
    const int starts = samples ? samples : 20;
    Row start{"start -> initialize answer", {}, -1}, init{"initialize", {}, -1};
    for (int i = 0; i < starts; ++i) {
      PipeServer fresh(ovls);
      start.samples.push_back(
          fresh.AskFrom(fresh.Started(), Request(1, "initialize", kInitializeParams), 1, nullptr));
      start.peakMb = fresh.PeakMb();
    }
    for (int i = 0; i < starts; ++i) {
      PipeServer fresh(ovls);
      usleep(50000);  // started and waiting for input
      init.samples.push_back(fresh.Ask(Request(1, "initialize", kInitializeParams), 1, nullptr));
      init.peakMb = fresh.PeakMb();
    }
    PrintRow(0, 0, start);
    PrintRow(0, 0, init);
  }

  for (int l : lines) {
    for (int d : docs) {
      Config c{l, d, samples ? samples : l >= 20000 ? 30 : 100};
      PipeServer server(ovls);
      for (const Row& r : RunSteps(server, c, false)) PrintRow(l, d, r);
      for (const Row& r : InServerRows(c))
        if (r.what.rfind("didChange", 0) == 0 || r.what.rfind("didOpen", 0) == 0) PrintRow(l, d, r);
    }
  }
  return 0;
}
