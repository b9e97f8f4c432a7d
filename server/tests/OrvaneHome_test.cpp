/*
 * Checks that MakeHomeFolder turns a folder name into an absolute path ending in one slash, and
 * that WriteOrvaneCnf stores such a path as a small JSON file.
 */
#include "OrvaneHome.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

}  // namespace

TEST(OrvaneHome, HomeFolderIsAbsoluteWithTrailingSlash) {
  TempDir dir;
  std::string p = dir.path();
  EXPECT_EQ(MakeHomeFolder(p.c_str()), p + "/");
  EXPECT_EQ(MakeHomeFolder((p + "/").c_str()), p + "/");
  EXPECT_EQ(MakeHomeFolder((p + "/missing").c_str()), p + "/missing/");
  // An empty name stays empty and does not become the working folder, as "." does.
  EXPECT_EQ(MakeHomeFolder(""), "");
  std::string cwd = Cwd();
  EXPECT_EQ(MakeHomeFolder("."), cwd + "/");  // one character too
  ASSERT_EQ(chdir(p.c_str()), 0);
  EXPECT_EQ(MakeHomeFolder("x"), p + "/x/");
  ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST(OrvaneHome, FileHoldsExactlyTheHomeFolder) {
  TempDir dir;
  std::string file = dir.path() + "/orvane.cnf";
  ASSERT_TRUE(WriteOrvaneCnf(file, MakeHomeFolder("/opt/ov").c_str()));
  EXPECT_EQ(ReadAll(file), "{\"orvanepath\":\"/opt/ov/\"}");
  // replaced, not appended to
  ASSERT_TRUE(WriteOrvaneCnf(file, "/a \"q\"\\/"));
  // Quotes and the backslash are escaped for JSON; the slash is not.
  EXPECT_EQ(ReadAll(file), "{\"orvanepath\":\"/a \\\"q\\\"\\\\/\"}");
  // Missing parent folders are not created, so the write fails.
  EXPECT_FALSE(WriteOrvaneCnf(dir.path() + "/no/such/folder/orvane.cnf", "/x/"));
}
