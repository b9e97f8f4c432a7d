/*
 * Appends events to a log file as JSON: each entry is built as a tree, turned into text and passed
 * to Write, which ends it with a newline. If the log cannot be opened, the constructor reports it
 * on stderr and later entries are dropped. Start records the state the process inherited, so it
 * must run before signals or standard input are changed.
 */
#include "FakeLog.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include "Json.h"
#include "Payload.h"

namespace fake {

Log::Log(const std::string& path) : m_file(fopen(path.c_str(), "a")) {
  if (!m_file) fprintf(stderr, "fake-interpreter: cannot write the log %s\n", path.c_str());
}

Log::~Log() {
  if (m_file) fclose(m_file);
}

void Log::Write(const std::string& line) {
  if (!m_file) return;
  fputs(line.c_str(), m_file);
  fputc('\n', m_file);
  // Flushed per entry, so that lines already written survive if the process is killed.
  fflush(m_file);
}

void Log::Start(int argc, char** argv) {
  JsonRoot root = Json::CreateEmptyJson();
  JsonObject* o = root.m_pRoot;
  o->AddString("event", "start");
  o->AddInt("pid", (int)getpid());
  JsonObject* args = o->AddArray("args");
  for (int i = 1; i < argc; ++i) args->PushString(argv[i]);
  char buf[PATH_MAX];
  // readlink adds no terminating NUL, so the text is built from the length it returns.
  ssize_t n = readlink("/proc/self/fd/0", buf, sizeof buf - 1);
  o->AddString("stdin", n > 0 ? std::string(buf, n) : "closed");
  o->AddString("cwd", getcwd(buf, sizeof buf) ? buf : "");
  // What the fake was started with: the signals it ignores and the signals
  // it blocks, before it changes any.
  JsonObject* ignored = o->AddArray("ignored");
  JsonObject* blocked = o->AddArray("blocked");
  sigset_t mask;
  sigemptyset(&mask);
  // With a null new set the mask is only read, not changed.
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  for (int number = 1; number < NSIG; ++number) {
    // A null new action only queries; numbers sigaction refuses are not listed as ignored.
    struct sigaction action;
    if (sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      ignored->PushInt(number);
    if (sigismember(&mask, number) == 1) blocked->PushInt(number);
  }
  Write(Json::CreateString(root));
}

void Log::Event(const char* event, const char* type, const char* what) {
  JsonRoot root = Json::CreateEmptyJson();
  root.m_pRoot->AddString("event", event);
  if (type) root.m_pRoot->AddString("type", type);
  if (what) root.m_pRoot->AddString("what", what);
  Write(Json::CreateString(root));
}

void Log::Received(int type, const char* name, const std::string& payload, bool split) {
  JsonRoot root = Json::CreateEmptyJson();
  JsonObject* o = root.m_pRoot;
  o->AddString("event", "recv");
  if (name)
    o->AddString("type", name);
  else
    o->AddInt("type", type);
  // Fields are taken from the payload in sequence, so the order of the reads matters: type 9
  // yields the text, then level, then flag.
  Payload p{payload};
  switch (type) {
    case 3:  // ADD_BREAKPOINT
      o->AddString("path", p.Text());
      o->AddInt("line", p.Int());
      break;
    case 4:  // CLEAR_BREAKPOINTS, without a path for every file
      if (payload.empty())
        o->AddJsonObject("path", new JsonObject());
      else
        o->AddString("path", p.Text());
      break;
    case 9:  // EVALUATE
      o->AddString("expr", p.Text());
      o->AddInt("level", p.Int());
      o->AddInt("flag", p.Int());
      break;
    default:
      break;
  }
  // Counts the whole payload in bytes, also for types whose fields are not decoded above.
  o->AddInt("size", (int)payload.size());
  if (split) o->AddBool("split", true);
  Write(Json::CreateString(root));
}

}  // namespace fake
