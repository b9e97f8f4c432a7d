/*
 * Writes one orvane.cnf after another, lets ReadInstallPathFrom read it and looks at the folder in
 * g_DebugSession, the only result checked per case. A rejected file shows as the unchanged
 * "kept/".
 */
#include "InstallPath.h"

#include <gtest/gtest.h>

#include "AdapterOutput.h"
#include "DebugSession.h"
#include "TempDir.h"

TEST(InstallPath, OnlyAStringInAnObjectIsTaken) {
  struct Case {
    const char* name;
    const char* content;  // null: no file
    const char* folder;   // what the session holds afterwards
  };
  // An empty text is still a string, so it replaces "kept/" with "", unlike a number or null.
  const Case cases[] = {
      {"no file", nullptr, "kept/"},
      {"a valid file", R"({"orvanepath":"/opt/ov/"})", "/opt/ov/"},
      {"stored as written, no separator added", R"({"orvanepath":"/opt/ov"})", "/opt/ov"},
      {"an empty folder", R"({"orvanepath":""})", ""},
      {"escapes decoded", R"({"orvanepath":"/a b/\u00e9\"/"})", "/a b/\xc3\xa9\"/"},
      {"other members beside it", R"({"x":1,"orvanepath":"/o/"})", "/o/"},
      {"a number", R"({"orvanepath":5})", "kept/"},
      {"null", R"({"orvanepath":null})", "kept/"},
      {"an array", R"(["/opt/ov/"])", "kept/"},
      {"an array of objects", R"([{"orvanepath":"/opt/ov/"}])", "kept/"},
      {"no member", R"({"home":"/opt/ov/"})", "kept/"},
      {"not JSON", "orvanepath=/opt/ov/", "kept/"},
      {"an empty file", "", "kept/"},
  };
  AdapterOutput output;  // restores the session's folder; nothing is written
  TempDir dir;
  for (const Case& c : cases) {
    // Needed in each round: "/o/" from the row with other members would otherwise still be held in
    // the number row, which expects "kept/".
    g_DebugSession.m_installPath = "kept/";
    std::string file = dir / "orvane.cnf";
    remove(file.c_str());
    if (c.content) dir.Write("orvane.cnf", c.content);
    ReadInstallPathFrom(file);
    EXPECT_EQ(g_DebugSession.m_installPath, c.folder) << c.name;
  }
  g_DebugSession.m_installPath = "kept/";
  ReadInstallPathFrom(dir.path());  // a folder, not a file
  EXPECT_EQ(g_DebugSession.m_installPath, "kept/");
  // Taken once at the end, so this covers the rejected files and the directory too: none of them
  // may put out a message.
  EXPECT_EQ(output.Take(), "");
}
