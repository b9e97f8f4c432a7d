/*
 * Runs the tool named by the CATALOG_DUMP macro through the shell, keeps its exit status, raw text
 * and parsed tree in one static record, and offers readers that accept null, so lookups in the
 * tree can be nested without a check at each step.
 */
#include "CatalogDump.h"

#include <sys/wait.h>

#include <cstdio>

#include "ChildProcess.h"

CatalogDumpRun& CatalogDump() {
  static CatalogDumpRun run = [] {
    CatalogDumpRun result;
    FILE* pipe = popen("'" CATALOG_DUMP "'", "r");
    if (!pipe) return result;
    result.out = ReadAll(fileno(pipe));
    int status = pclose(pipe);
    // Anything but a normal exit leaves status at -1, which no real exit code equals.
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.json = Json::CreateJson(result.out.c_str());
    return result;
  }();
  return run;
}

JsonObject* Member(JsonObject* object, const char* key) {
  return object ? object->GetValue(key) : nullptr;
}

std::vector<std::string> MemberKeys(JsonObject* object) {
  std::vector<std::string> keys;
  if (object && object->m_type == JSON_MAP)
    for (const auto& member : static_cast<JsonObjectMap*>(object)->m_map)
      keys.push_back(member.first);
  return keys;
}

std::vector<std::string> JsonTexts(JsonObject* list) {
  std::vector<std::string> texts;
  if (!list || list->m_type != JSON_ARR) return texts;
  for (int i = 0; i < list->Size(); ++i) {
    const char* text = list->GetArrayValue(i)->AsString();
    texts.push_back(text ? text : "<not a text>");
  }
  return texts;
}
