/*
 * Builds a Scenario in two layers: defaults derived from the script, then whatever the JSON file
 * overrides. Scalars are copied out, while the larger tables stay as pointers into the parsed
 * tree, which `out.root` keeps. A key that is missing or of another type mostly falls back
 * quietly; a root that is no object, a bad "afterHandshake" or an unknown fault name stops the
 * load with a reason.
 */
#include "Scenario.h"

#include <cstdio>
#include <cstring>

namespace fake {

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return true;
}

// A value of the wrong type counts as absent: "hello": 5 leaves the greeting at its fallback.
std::string Text(JsonObject* o, const char* key, const std::string& fallback) {
  JsonObject* v = o->GetValue(key);
  return v && v->m_type == JSON_STRING ? v->AsString() : fallback;
}

int Int(JsonObject* o, const char* key, int fallback) {
  JsonObject* v = o->GetValue(key);
  return v && v->m_type == JSON_NUMBER ? (int)v->AsLong() : fallback;
}

JsonObject* Member(JsonObject* o, const char* key, JsonType type) {
  JsonObject* v = o->GetValue(key);
  return v && v->m_type == type ? v : nullptr;
}

// Takes a bare name such as "late-reply", which leaves the other fields of `out` as they are, or
// an object whose "kind" is that name.
bool ReadFault(JsonObject* f, Fault& out, std::string& error) {
  static const struct {
    const char* name;
    FaultKind kind;
  } kinds[] = {
      {"none", FAULT_NONE},
      {"no-hello", FAULT_NO_HELLO},
      {"ready-before-hello", FAULT_READY_BEFORE_HELLO},
      {"byte-at-a-time", FAULT_BYTE_AT_A_TIME},
      {"huge-length", FAULT_HUGE_LENGTH},
      {"negative-length", FAULT_NEGATIVE_LENGTH},
      {"close-mid-frame", FAULT_CLOSE_MID_FRAME},
      {"stop-before-reply", FAULT_STOP_BEFORE_REPLY},
      {"withhold-reply", FAULT_WITHHOLD_REPLY},
      {"stop-answering", FAULT_STOP_ANSWERING},
      {"late-reply", FAULT_LATE_REPLY},
      {"held-reply", FAULT_HELD_REPLY},
      {"double-reply", FAULT_DOUBLE_REPLY},
      {"other-kind-reply", FAULT_OTHER_KIND_REPLY},
      {"unsolicited-replies", FAULT_UNSOLICITED_REPLIES},
      {"stray-values", FAULT_STRAY_VALUES},
      {"late-duplicate", FAULT_LATE_DUPLICATE},
      {"cut-reply", FAULT_CUT_REPLY},
      {"unknown-frames", FAULT_UNKNOWN_FRAMES},
      {"repeat-stop", FAULT_REPEAT_STOP},
      {"paced-replies", FAULT_PACED_REPLIES},
  };
  std::string name = f->m_type == JSON_STRING ? f->AsString() : Text(f, "kind", "");
  for (const auto& k : kinds)
    if (name == k.name) {
      out.kind = k.kind;
      // These fallbacks match the initializers of Fault, so the short form and an object with only
      // "kind" mean the same.
      if (f->m_type == JSON_MAP) {
        out.atHello = Text(f, "at", "reply") == "hello";
        out.on = Int(f, "on", 1);
        out.delayMs = Int(f, "delayMs", 3000);
        out.paceMs = Int(f, "paceMs", 250);
        out.count = Int(f, "count", 1000);
      }
      return true;
    }
  error = "unknown fault \"" + name + "\"";
  return false;
}

}  // namespace

bool LoadScenario(const std::string& path, int scriptLines, const std::string& scriptPath,
                  Scenario& out, std::string& error) {
  // Set before the file is read, because main opens the log even when loading fails. Lines are
  // appended, so `out` must come in with an empty walk; a script of 3 lines gives 1, 2, 3.
  for (int line = 1; line <= scriptLines; ++line) out.walk.push_back(line);
  out.log = scriptPath + ".fake.log";
  std::string text;
  if (!ReadFile(path, text)) return true;
  out.root = Json::CreateJson(text.c_str());
  JsonObject* s = out.root.m_pRoot;
  if (!s || s->m_type != JSON_MAP) {
    error = path + ": not a JSON object";
    return false;
  }
  out.hello = Text(s, "hello", out.hello);
  out.ready = Text(s, "ready", out.ready);
  out.startDelayMs = Int(s, "startDelayMs", 0);
  out.startStdout = Text(s, "stdout", "");
  out.startStderr = Text(s, "stderr", "");
  out.afterHandshake = Text(s, "afterHandshake", "wait");
  if (out.afterHandshake != "wait" && out.afterHandshake != "run" && out.afterHandshake != "stop") {
    error = "afterHandshake is \"wait\", \"run\" or \"stop\"";
    return false;
  }
  out.thread = Int(s, "thread", 1);
  out.exitCode = Int(s, "exitCode", 0);
  JsonObject* lingers = s->GetValue("lingers");
  out.lingers = lingers && lingers->m_type == JSON_BOOL && lingers->AsBool();
  std::string log = Text(s, "log", "");
  if (!log.empty()) {
    size_t slash = scriptPath.rfind('/');
    // A relative log path is taken from the script's folder: "x.log" beside "/t/a" becomes
    // "/t/x.log". With no slash in the script path it stays as written.
    out.log =
        log[0] == '/' || slash == std::string::npos ? log : scriptPath.substr(0, slash + 1) + log;
  }
  if (JsonObject* walk = Member(s, "walk", JSON_ARR)) {
    // The file's walk replaces the default one, and an empty array leaves nothing to execute.
    out.walk.clear();
    for (int i = 0; i < walk->Size(); ++i)
      out.walk.push_back((int)walk->GetArrayValue(i)->AsLong());
  }
  out.steps = Member(s, "steps", JSON_MAP);
  out.output = Member(s, "output", JSON_MAP);
  out.stops = Member(s, "stops", JSON_MAP);
  out.values = Member(s, "values", JSON_ARR);
  out.frames = Member(s, "frames", JSON_ARR);
  if (JsonObject* f = s->GetValue("fault")) return ReadFault(f, out.fault, error);
  return true;
}

}  // namespace fake
