/*
 * Checks how a folder argument becomes the absolute home folder with a trailing slash, and how
 * that folder is written into a small JSON file. The writing tests use real files in a temporary
 * folder and look at the file's exact bytes, at what else lies beside it and at the reason given
 * on failure. The helpers only read the file system.
 */
#include "HomeFolder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "TempDir.h"

namespace {

// Reads in binary so the comparison is byte for byte; a file that cannot be opened gives "".
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in a folder, sorted, blank-separated.
std::string Names(const std::string& folder) {
  // readdir() has no fixed order; the set sorts the names, so the result can be compared as one
  // string.
  std::set<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    closedir(d);
  }
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

}  // namespace

TEST(HomeFolder, IsAbsoluteWithTrailingSlash) {
  TempDir dir;
  std::string p = dir.path();
  EXPECT_EQ(MakeHomeFolder(p.c_str()), p + "/");
  EXPECT_EQ(MakeHomeFolder((p + "/").c_str()), p + "/");
  EXPECT_EQ(MakeHomeFolder((p + "/missing").c_str()), p + "/missing/");
  // An empty argument stays empty; it becomes neither "/" nor the current folder.
  EXPECT_EQ(MakeHomeFolder(""), "");
  std::string cwd = Cwd();
  EXPECT_EQ(MakeHomeFolder("."), cwd + "/");  // one character too
  // The current folder belongs to the whole process, so the last step goes back to the old one
  // before `dir` is destroyed and other tests run.
  ASSERT_EQ(chdir(p.c_str()), 0);
  EXPECT_EQ(MakeHomeFolder("x"), p + "/x/");
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(HomeFolder, FileHoldsExactlyTheHomeFolder) {
  TempDir dir;
  std::string file = dir.path() + "/orvane.cnf";
  ASSERT_TRUE(WriteOrvaneCnf(file, MakeHomeFolder("/opt/ov").c_str()));
  EXPECT_EQ(ReadAll(file), "{\"orvanepath\":\"/opt/ov/\"}");
  // replaced, not appended to
  ASSERT_TRUE(WriteOrvaneCnf(file, "/a \"q\"\\/"));
  // Quotes and the backslash are escaped for JSON, the slashes are not.
  EXPECT_EQ(ReadAll(file), "{\"orvanepath\":\"/a \\\"q\\\"\\\\/\"}");
  EXPECT_FALSE(WriteOrvaneCnf(dir.path() + "/no/such/folder/orvane.cnf", "/x/"));
}

TEST(HomeFolder, FileIsReplacedWholeAndNothingIsLeftBeside) {
  TempDir dir;
  std::string file = dir.path() + "/orvane.cnf";
  ASSERT_TRUE(WriteOrvaneCnf(file, "/old/"));
  ASSERT_TRUE(WriteOrvaneCnf(file, "/new/"));
  EXPECT_EQ(ReadAll(file), "{\"orvanepath\":\"/new/\"}");
  EXPECT_EQ(Names(dir.path()), "orvane.cnf");
  // A place that cannot take the file (a folder with something in it):
  // false, and no temporary file is left.
  std::string taken = dir.path() + "/taken";
  ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((taken + "/orvane.cnf").c_str(), 0700), 0);
  // The entry inside matters: rename() cannot replace a folder that is not empty.
  ASSERT_EQ(mkdir((taken + "/orvane.cnf/x").c_str(), 0700), 0);
  EXPECT_FALSE(WriteOrvaneCnf(taken + "/orvane.cnf", "/x/"));
  EXPECT_EQ(Names(taken), "orvane.cnf");
}

TEST(HomeFolder, AFileThatCannotBeWrittenGivesTheReasonOfTheStepThatFailed) {
  TempDir dir;
  dir.Mkdir("taken/orvane.cnf/x");
  struct Case {
    const char* name;
    std::string file;
    int error;
  } cases[] = {
      // the temporary file cannot be made
      {"a folder that does not exist", dir / "no/such/folder/orvane.cnf", ENOENT},
      // it is made, and cannot take the name of a folder with something in it
      {"a folder in the file's place", dir / "taken/orvane.cnf", EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value that must be overwritten; if it survives, the failure gave no reason.
    std::string reason = "before";
    EXPECT_FALSE(WriteOrvaneCnf(c.file, "/x/", &reason));
    EXPECT_EQ(reason, strerror(c.error));
  }
  std::string reason = "kept";
  EXPECT_TRUE(WriteOrvaneCnf(dir / "orvane.cnf", "/x/", &reason));
  // Success leaves the caller's string alone, so only the return value tells whether it holds an
  // error.
  EXPECT_EQ(reason, "kept");
}
