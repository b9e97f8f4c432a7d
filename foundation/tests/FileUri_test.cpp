#include "FileUri.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileUri, SpelledPathCutsTheSchemeAndTheLocalHost) {
  struct Case {
    const char* uri;
    const char* path;
  } cases[] = {
      {"file:///abs/path.ov", "/abs/path.ov"},
      {"FILE:///abs/path.ov", "/abs/path.ov"},
      {"file:///my%20dir/a+b%23.ov", "/my dir/a+b#.ov"},
      // "localhost" names this machine, in any case.
      {"file://localhost/abs/path.ov", "/abs/path.ov"},
      {"file://LocalHost/abs/path.ov", "/abs/path.ov"},
      {"file://localhost/my%20dir/a+b.ov", "/my dir/a+b.ov"},
      {"file://localhost/", "/"},
      // Only the whole host: a longer name, an encoded one or one without
      // a path after it is left as it was.
      {"file://localhostx/a.ov", "localhostx/a.ov"},
      {"file://%6Cocalhost/a.ov", "localhost/a.ov"},
      {"file://localhost", "localhost"},
      {"file:///localhost/a.ov", "/localhost/a.ov"},
      {"file://server/share/a.ov", "server/share/a.ov"},
      // No file.
      {"file://", ""},
      {"file://localhost/a%00b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUri::SpelledPath(c.uri), c.path) << c.uri;
}

TEST(FileUri, APathComesBackFromItsUri) {
  const char* paths[] = {"/abs/path.ov", "/my dir/a+b%#?.ov", "/d/\xC3\xA9.ov", "/localhost/a.ov"};
  for (const char* path : paths) EXPECT_EQ(FileUri::SpelledPath(FileUri::FromPath(path)), path);
}

}  // namespace
