/*
 * Builds small folder trees on disk, has ImportDir list them, and checks both the lists and the
 * completion items made from them. Each tree must be complete before LoadImportDir runs, and
 * completion is asked only after that. The fixture gives its tests one common tree, while the
 * plain tests build their own for names with snippet characters and for absent folders.
 */
#include "ImportDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CompletionItems.h"
#include "TempDir.h"

namespace {

// Takes its argument by value, so sorting leaves the listing's own order untouched for the tests
// that look at it.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Checks the fields common to the import items on the way, with EXPECT so that one bad item
// doesn't hide the rest, and returns the labels sorted because the listing order isn't fixed.
std::vector<std::string> Labels(ImportDir& dir, const std::string& prefix) {
  std::vector<CompletionItem> items;
  dir.AddImportToCompletion(prefix, Range(), items);
  std::vector<std::string> labels;
  for (const CompletionItem& i : items) {
    EXPECT_EQ(i.kind, 19);
    EXPECT_TRUE(i.deprecated);
    EXPECT_EQ(i.insertText, SnippetEscape(i.label));
    EXPECT_TRUE(i.detail.empty() && i.documentation.empty() && i.additionalTextEdits.empty());
    EXPECT_TRUE(i.hasTextEdit);
    EXPECT_EQ(i.textEdit.newText, i.insertText);
    labels.push_back(i.label);
  }
  return Sorted(labels);
}

class ImportDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.path() + "/";
    dir.Mkdir("ext/RADeVAZ");
    dir.Mkdir("ext/OVSocket");
    // A plain file among the extension folders, which must not be listed.
    dir.Write("ext/notes.txt", "x");
    dir.Write("lib/y.ov", "");
    // The names httpdef and wsdef must stay out of m_libs, here and in the sub-folders below.
    dir.Write("lib/httpdef.ov", "");
    dir.Write("lib/wsdef.ov", "");
    dir.Write("lib/a.txt", "");
    // A bare extension with no name, and next an upper-case one: neither counts as a library.
    dir.Write("lib/.ov", "");
    dir.Write("lib/z.OV", "");
    dir.Write("lib/sub/x.ov", "");
    dir.Write("lib/sub/deeper/w.ov", "");
    dir.Write("lib/sub/deeper/httpdef.ov", "");
    dir.Write("lib/sub/wsdef.ov", "");
    dir.Write("lib/net/ftp.ov", "");
    listing.LoadImportDir(home);
  }
  TempDir dir;
  std::string home;
  ImportDir listing;
};

}  // namespace

TEST_F(ImportDirTest, ListsExtensionFoldersAndSourceLibraries) {
  EXPECT_EQ(Sorted(listing.m_extLibs), (std::vector<std::string>{"OVSocket.code", "RADeVAZ.code"}));
  // Entries keep their path from home but lose ".ov"; of the eleven files under lib, four remain.
  EXPECT_EQ(Sorted(listing.m_libs),
            (std::vector<std::string>{"lib/net/ftp", "lib/sub/deeper/w", "lib/sub/x", "lib/y"}));
}

TEST_F(ImportDirTest, SubFoldersAreWalkedDepthFirst) {
  // Whatever order the folder listing gives, a folder's libraries stand
  // together where the folder was listed.
  const std::vector<std::string>& libs = listing.m_libs;
  // An order such as lib/sub/x, lib/y, lib/sub/deeper/w would fail, since first[1] would be lib/y.
  auto first = std::find_if(libs.begin(), libs.end(),
                            [](const std::string& s) { return s.rfind("lib/sub/", 0) == 0; });
  ASSERT_NE(first, libs.end());
  ASSERT_LE(first + 2, libs.end());
  EXPECT_EQ(first[0].rfind("lib/sub/", 0), 0u);
  EXPECT_EQ(first[1].rfind("lib/sub/", 0), 0u);
}

TEST_F(ImportDirTest, CompletionFiltersByPrefixIgnoringCase) {
  EXPECT_EQ(Labels(listing, "l").size(), 4u);
  EXPECT_EQ(Labels(listing, "LIB/Y"), (std::vector<std::string>{"lib/y"}));
  EXPECT_EQ(Labels(listing, "lib/sub/"),
            (std::vector<std::string>{"lib/sub/deeper/w", "lib/sub/x"}));
  EXPECT_EQ(Labels(listing, "ov"), (std::vector<std::string>{"OVSocket.code"}));
  // "o" picks the extension list, then the entries must begin with the text
  EXPECT_EQ(Labels(listing, "ovm"), (std::vector<std::string>{}));
  EXPECT_EQ(Labels(listing, "o").size(), 1u);
  EXPECT_EQ(Labels(listing, "x"), (std::vector<std::string>{}));
  // An empty prefix offers nothing, rather than everything.
  EXPECT_EQ(Labels(listing, ""), (std::vector<std::string>{}));
  EXPECT_EQ(Labels(listing, "lib/yy"), (std::vector<std::string>{}));
}

TEST(ImportDir, PathsAreInsertedAsWritten) {
  TempDir dir;
  dir.Write("lib/a$b/x}y.ov", "");
  dir.Mkdir("ext/OV\\$1");
  std::string home = dir.path() + "/";
  ImportDir listing;
  listing.LoadImportDir(home);
  std::vector<CompletionItem> items;
  listing.AddImportToCompletion("lib/a", Range(), items);
  // Appends to the same vector, so the library stays at items[0] and the extension follows it.
  listing.AddImportToCompletion("ov", Range(), items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, "lib/a$b/x}y");
  EXPECT_EQ(items[0].insertText, "lib/a\\$b/x\\}y");
  EXPECT_EQ(items[1].label, "OV\\$1.code");
  // The folder is OV\$1: its backslash is doubled and its dollar sign gets one of its own, giving
  // OV\\\$1.code, so a client doesn't read $1 as a tab stop.
  EXPECT_EQ(items[1].insertText, "OV\\\\\\$1.code");
}

TEST(ImportDir, MissingFoldersAddNothing) {
  TempDir dir;
  // With no ext folder beside it, lib must still be listed.
  dir.Write("lib/only.ov", "");
  std::string home = dir.path() + "/";
  ImportDir listing;
  listing.LoadImportDir(home);
  EXPECT_TRUE(listing.m_extLibs.empty());
  EXPECT_EQ(listing.m_libs, (std::vector<std::string>{"lib/only"}));

  std::string nowhere = dir.path() + "/nowhere/";
  ImportDir none;
  none.LoadImportDir(nowhere);
  EXPECT_TRUE(none.m_libs.empty() && none.m_extLibs.empty());
}
