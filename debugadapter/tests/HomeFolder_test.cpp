/*
 * Runs ReadHomeFolderFrom on one orvane.cnf after another and checks both of its results: the
 * folder the session then holds and the returned problem text, which is empty on success. The
 * session starts each table row at "kept/", so finding that value afterwards shows that the file
 * changed nothing. Relative folders and a directory in place of the file come after the table.
 */
#include "HomeFolder.h"

#include <gtest/gtest.h>

#include "AdapterOutput.h"
#include "DebugSession.h"
#include "DebugSessionPeer.h"
#include "TempDir.h"

TEST(HomeFolder, OnlyAStringInAnObjectIsTakenAndEachFailureIsNamed) {
  const std::string notFolder = "no JSON object with the text member \"orvanepath\"";
  struct Case {
    const char* name;
    const char* content;  // null: no file
    const char* folder;   // what the session holds afterwards
    std::string problem;  // what is returned after the file's path and ": "
  };
  // The empty folder is the one row that both returns a problem and changes the session: ""
  // replaces "kept/", while the other failures leave it.
  const Case cases[] = {
      {"no file", nullptr, "kept/", "No such file or directory"},
      {"a valid file", R"({"orvanepath":"/opt/ov/"})", "/opt/ov/", ""},
      {"after a byte-order mark", "\xEF\xBB\xBF{\"orvanepath\":\"/opt/ov/\"}", "/opt/ov/", ""},
      {"a byte-order mark alone", "\xEF\xBB\xBF", "kept/", notFolder},
      {"a mark that is not at the start", " \xEF\xBB\xBF{\"orvanepath\":\"/o/\"}", "kept/",
       notFolder},
      {"stored as written, no separator added", R"({"orvanepath":"/opt/ov"})", "/opt/ov", ""},
      {"an empty folder", R"({"orvanepath":""})", "", "\"orvanepath\" is empty"},
      {"escapes decoded", R"({"orvanepath":"/a b/\u00e9\"/"})", "/a b/\xc3\xa9\"/", ""},
      {"other members beside it", R"({"x":1,"orvanepath":"/o/"})", "/o/", ""},
      {"a number", R"({"orvanepath":5})", "kept/", notFolder},
      {"null", R"({"orvanepath":null})", "kept/", notFolder},
      {"an array", R"(["/opt/ov/"])", "kept/", notFolder},
      {"an array of objects", R"([{"orvanepath":"/opt/ov/"}])", "kept/", notFolder},
      {"no member", R"({"home":"/opt/ov/"})", "kept/", notFolder},
      {"not JSON", "orvanepath=/opt/ov/", "kept/", notFolder},
      {"an empty file", "", "kept/", notFolder},
  };
  AdapterOutput output;  // restores the session's folder; nothing is written
  TempDir dir;
  std::string file = dir / "orvane.cnf";
  for (const Case& c : cases) {
    g_DebugSession.SetInstallPath("kept/");
    // The previous row's file would otherwise still be there for a row with null content, which
    // has to meet a missing file.
    remove(file.c_str());
    if (c.content) dir.Write("orvane.cnf", c.content);
    std::string problem = ReadHomeFolderFrom(file);
    EXPECT_EQ(SessionInstallPath(), c.folder) << c.name;
    EXPECT_EQ(problem, c.problem.empty() ? "" : file + ": " + c.problem) << c.name;
  }
  // A relative folder is read against the folder of orvane.cnf, whatever
  // the working folder.
  const char* relative[] = {"ov/", "../ov/", "ov"};
  for (const char* written : relative) {
    dir.Write("orvane.cnf", std::string(R"({"orvanepath":")") + written + "\"}");
    EXPECT_EQ(ReadHomeFolderFrom(file), "") << written;
    // The join is plain text: in a folder /t, "../ov/" is held as "/t/../ov/", neither resolved
    // nor normalized, and "ov" gets no closing separator.
    EXPECT_EQ(SessionInstallPath(), dir.path() + "/" + written) << written;
  }
  // The loop left the last relative folder in the session; without this reset the check for
  // "kept/" below would fail.
  g_DebugSession.SetInstallPath("kept/");
  // A folder, not a file.
  EXPECT_EQ(ReadHomeFolderFrom(dir.path()), dir.path() + ": not a regular file");
  EXPECT_EQ(SessionInstallPath(), "kept/");
  EXPECT_EQ(output.Take(), "");
}
