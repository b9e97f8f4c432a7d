// A document the client closes: its text is dropped, and what imports it
// reads the file on disk again (or nothing, when the file is not there).
#include <unistd.h>

#include "Annotated.h"
#include "LocationText.h"
#include "WorkSpaceFixture.h"

namespace {

class ClosedDocumentTest : public InferringWorkSpaceTest {
 protected:
  // A new workspace, for the next case of a table.
  void Fresh() {
    ws.reset(new OVWorkSpace());
    RegisterWorkSpaceQuery(ws.get());
  }

  // The labels of the completion at `at` in `rel`, as typed after a ".":
  // "a | b".
  std::string MembersAt(const std::string& rel, Position at) {
    CompletionContext context;
    context.triggerKind = 2;
    context.triggerCharacter = ".";
    std::vector<CompletionItem> items;
    ws->OnTextDocumentCompletion(Uri(rel), at, context, items);
    std::string labels;
    for (const CompletionItem& item : items) labels += (labels.empty() ? "" : " | ") + item.label;
    return labels;
  }

  // The places of the definition at `at` in `rel`.
  std::string DefinitionAt(const std::string& rel, Position at) {
    TextDocumentPositionParams params;
    params.uri = Uri(rel);
    params.position = at;
    std::vector<Location> locations;
    ws->OnTextDocumentDefinition(params, locations);
    return LocationText(locations);
  }

  // The place of the first range marked in `marked`, in the file `rel`.
  std::string Marked(const std::string& rel, const std::string& marked) {
    const Annotated annotated(marked);
    const Annotated::Span& span = annotated.ranges.at(0);
    return LocationText(Uri(rel), span);
  }

  // Closes `rel`, the diagnostics it clears published as the handler
  // publishes them; returns what the server sent meanwhile.
  std::string Close(const std::string& rel) {
    Sent();
    textDocument::Publish(ws->OnTextDocumentDidClose(Uri(rel)));
    return Sent();
  }

  // The notification that clears the diagnostics of `rel`.
  std::string Cleared(const std::string& rel) {
    return "\"params\":{\"uri\":\"" + Uri(rel) + "\",\"diagnostics\":[]}";
  }
};

// On disk the shelf has one method, "count", under a comment; the text the
// client sent had another one, "discard", above it.
const char kOnDisk[] =
    "// The shelf of a library.\n"
    "// It holds the books.\n"
    "class Shelf {\n"
    "\tfunction [[count]]() { return 0; }\n"
    "}\n";
const char kEdited[] =
    "class Shelf {\n"
    "\tfunction discard() { }\n"
    "\tfunction count() { return 0; }\n"
    "}\n";

}  // namespace

TEST_F(ClosedDocumentTest, WhatImportsItReadsTheFileOnDiskAgain) {
  // Imported by the document asked, or through a file it imports.
  struct Case {
    const char* what;
    const char* between;  // the text of between.ov, imported by a.ov; "" for none
    const char* import;   // what a.ov imports
  } cases[] = {
      {"imported by the document", "", "shelf"},
      {"imported through another file", "import shelf;\n", "between"},
  };
  // The first case has no between.ov; the second writes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    dir.Write("shelf.ov", Annotated(kOnDisk).text);
    if (*c.between) dir.Write("between.ov", c.between);
    // Asked in a.ov, which stays as it was opened: after "s." and on "count".
    Open("a.ov", std::string("import ") + c.import + ";\nvar s = new Shelf();\ns.\ns.count();\n");
    const Position afterDot{2, 2}, onCount{3, 4};
    Open("shelf.ov", kEdited);
    EXPECT_EQ(MembersAt("a.ov", afterDot), "discard() | count()");

    std::string sent = Close("shelf.ov");
    EXPECT_EQ(Count(sent, Cleared("shelf.ov")), 1) << sent;
    EXPECT_EQ(Count(sent, "publishDiagnostics"), 1) << sent;
    CodeFile* shelf = File("shelf.ov");
    ASSERT_TRUE(shelf);
    EXPECT_FALSE(shelf->m_opened);
    EXPECT_EQ(shelf->m_text, Annotated(kOnDisk).text);
    EXPECT_EQ(MembersAt("a.ov", afterDot), "count()");
    EXPECT_EQ(DefinitionAt("a.ov", onCount), Marked("shelf.ov", kOnDisk));
  }
}

TEST_F(ClosedDocumentTest, WithoutItsFileOnDiskTheImportFindsTheNextCandidateOrNothing) {
  const char kInRoot[] = "function [[only]]() {}\n";
  const char kOpened[] = "\n\nfunction [[only]]() {}\n";
  const Position onOnly{1, 3};
  struct Case {
    const char* what;
    bool inRoot;  // the workspace root holds a gone.ov
  } cases[] = {
      {"nothing", false}, {"the root's file", true},  // written only now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    ws->m_workFolder = Path("root");
    if (c.inRoot) dir.Write("root/gone.ov", Annotated(kInRoot).text);
    // Opened first, so that the import finds the client's text beside it.
    Open("src/gone.ov", Annotated(kOpened).text);
    Open("src/a.ov", "import gone;\nonly();\n");
    EXPECT_EQ(DefinitionAt("src/a.ov", onOnly), Marked("src/gone.ov", kOpened));

    std::string sent = Close("src/gone.ov");
    EXPECT_EQ(Count(sent, Cleared("src/gone.ov")), 1) << sent;
    EXPECT_EQ(File("src/gone.ov"), nullptr);
    EXPECT_EQ(ws->GetCodeFile(Uri("src/gone.ov"), true), nullptr);
    EXPECT_EQ(DefinitionAt("src/a.ov", onOnly), c.inRoot ? Marked("root/gone.ov", kInRoot) : "");
    EXPECT_EQ(File("src/a.ov")->m_importFiles.size(), c.inRoot ? 1u : 0u);
    EXPECT_EQ(File("src/a.ov")->m_importPaths.size(), c.inRoot ? 1u : 0u);
  }
}

TEST_F(ClosedDocumentTest, OnlyATextTheClientSentForTheUriIsDropped) {
  dir.Write("real/b.ov", "var disk;\n");
  ASSERT_EQ(symlink(Path("real").c_str(), Path("link").c_str()), 0);
  Open("real/a.ov", "import b;\n");
  CodeFile* imported = File("real/b.ov");
  ASSERT_TRUE(imported);

  // Never opened: a file known only as an import, and a URI never seen.
  EXPECT_EQ(Close("real/b.ov"), "");
  EXPECT_EQ(Close("never.ov"), "");
  EXPECT_EQ(File("real/b.ov"), imported);
  EXPECT_EQ(ws->m_files.size(), 2u);

  // Two URIs of one file: closing one leaves the other's text.
  OpenUri(Uri("link/b.ov"), "var linked;\n");
  OpenUri(Uri("real/b.ov"), "var real;\n");
  EXPECT_EQ(Count(Close("real/b.ov"), Cleared("real/b.ov")), 1);
  EXPECT_EQ(ws->GetCodeFile(Uri("link/b.ov"), true)->m_text, "var linked;\n");
  EXPECT_EQ(File("real/a.ov")->m_importFiles[0]->m_text, "var linked;\n");
  EXPECT_EQ(Count(Close("link/b.ov"), Cleared("link/b.ov")), 1);
  EXPECT_EQ(File("real/a.ov")->m_importFiles[0]->m_text, "var disk;\n");

  // Closed, it opens again as a new document.
  std::string sent = Open("real/b.ov", "x = 1;\n");
  EXPECT_EQ(Count(sent, "missing ';'"), 1);
  EXPECT_EQ(File("real/a.ov")->m_importFiles[0]->m_text, "x = 1;\n");
}
