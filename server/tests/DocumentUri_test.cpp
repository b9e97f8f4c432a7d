#include "DocumentUri.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace DocumentUri;

TEST(DocumentUri, FileUrisBecomeDecodedAbsolutePaths) {
  TempDir dir;
  std::string p = dir.path();
  EXPECT_EQ(ToPath("file://" + p + "/a.ov"), p + "/a.ov");
  EXPECT_EQ(ToPath("file://" + p + "/my%20dir/x%23y.ov"), p + "/my dir/x#y.ov");
  // A "+" in a URI is a plus sign, not a blank.
  EXPECT_EQ(ToPath("file://" + p + "/a+b.ov"), p + "/a+b.ov");
  EXPECT_EQ(ToPath("file://" + p + "/sub/../a.ov"), p + "/a.ov");
  EXPECT_EQ(ToPath("FILE://" + p + "/a.ov"), p + "/a.ov");
  // The host "localhost" names this machine: the same file, the same
  // document.
  EXPECT_EQ(ToPath("file://localhost" + p + "/a.ov"), p + "/a.ov");
  EXPECT_EQ(DocumentKey("file://localhost" + p + "/a.ov"), DocumentKey("file://" + p + "/a.ov"));
}

TEST(DocumentUri, OtherSchemesAreKeptAsTheyCame) {
  EXPECT_EQ(ToPath("untitled:Untitled-1"), "untitled:Untitled-1");
  EXPECT_EQ(ToPath("untitled:Untitled-2"), "untitled:Untitled-2");
  EXPECT_FALSE(IsFileUri("untitled:Untitled-1"));
  EXPECT_TRUE(IsFileUri("file:///a"));
  EXPECT_EQ(ToPath(""), "");
  EXPECT_EQ(ToPath("file://"), "");
  EXPECT_EQ(ToPath("file:/"), "file:/");
  // a NUL byte, raw or encoded, would cut the path short and name another file
  EXPECT_EQ(ToPath(std::string("file:///p/a.ov\0x", 16)), "");
  EXPECT_EQ(ToPath("file:///p/a.ov%00x"), "");
  EXPECT_EQ(ToPath("file:///p/a.ov%00"), "");
  EXPECT_EQ(ToPath(std::string("untitled:a\0b", 12)), std::string("untitled:a\0b", 12));
}

TEST(DocumentUri, PathsBecomePercentEncodedFileUris) {
  EXPECT_EQ(FromPath("/p/b.ov"), "file:///p/b.ov");
  EXPECT_EQ(FromPath("/my dir/a+b%#?.ov"), "file:///my%20dir/a%2Bb%25%23%3F.ov");
  EXPECT_EQ(FromPath("/d/\xC3\xA9-_.~x"), "file:///d/%C3%A9-_.~x");
  // and back
  TempDir dir;
  std::string odd = dir.path() + "/a b+c%d.ov";
  EXPECT_EQ(ToPath(FromPath(odd)), odd);
}
