// A long editing session in one process: thousands of whole-text changes to
// a large document, each followed by a hover, a go-to-definition and a
// completion. Whatever a change or a request keeps must be given back by
// the next change, so the process's resident memory stops growing once the
// session has warmed up. Built in the plain configuration only: the
// sanitizers keep freed memory aside and distort what is resident.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DocumentUri.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "PublishDiagnostics.h"
#include "Restore.h"
#include "ScriptGenerator.h"
#include "ServerOutput.h"

namespace {

const int kLines = 5000;
const int kChanges = 10000;
const int kWarmUp = 1000;
// Growth allowed between the end of the warm-up and the end of the session:
// room for the allocator's own bookkeeping, while anything a change leaves
// behind (a few hundred bytes per change are megabytes over the session)
// is caught.
const long kMarginBytes = 2L * 1024 * 1024;

class RegisteredQuery {
 public:
  explicit RegisteredQuery(IWorkSpaceQuery* query) : m_saved(RegisteredWorkSpaceQuery()) {
    RegisterWorkSpaceQuery(query);
  }
  ~RegisteredQuery() { RegisterWorkSpaceQuery(m_saved); }

 private:
  IWorkSpaceQuery* m_saved;
};

long ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return -1;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  fclose(f);
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

// The client's position of the first `what` on a line, `offset` characters
// into it (the generated text is ASCII: bytes are UTF-16 units).
TextDocumentPositionParams At(const std::string& uri, const std::string& text,
                              const std::string& what, int offset) {
  size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  size_t lineStart = text.rfind('\n', at);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  TextDocumentPositionParams params;
  params.uri = uri;
  params.position.line = (int)std::count(text.begin(), text.begin() + (long)at, '\n');
  params.position.character = (int)(at - lineStart) + offset;
  return params;
}

TEST(Soak, ResidentMemoryStopsGrowingOverThousandsOfChanges) {
  // The workspace makes its catalog the analyzer's and answers its type
  // queries; the process's own come back at the end.
  Restore<NormalClass*> classes(NormalClass::m_pThis);
  Restore<NormalModule*> modules(NormalModule::m_pThis);
  ServerOutput output;
  OVWorkSpace ws;
  RegisteredQuery query(&ws);

  const std::string uri = DocumentUri::FromPath("/soak-none/main.ov");
  const std::string base = GenerateScript(kLines);
  // Each change rewrites one global's initial value somewhere in the
  // document; the text is sent whole, as full synchronisation does.
  const std::string marker = "var count";
  std::vector<size_t> places;  // the digit of each "var countN = 0"
  for (size_t p = base.find(marker); p != std::string::npos; p = base.find(marker, p + 1))
    places.push_back(base.find(" = 0", p) + 3);
  ASSERT_GT(places.size(), 10u);

  textDocument::Publish(ws.OnTextDocumentDidOpen(uri, 1, base));
  const TextDocumentPositionParams hoverAt = At(uri, base, "result.walk(null)", 8);
  const TextDocumentPositionParams definitionAt = At(uri, base, "new Node1(", 6);
  const TextDocumentPositionParams completionAt = At(uri, base, "child.items.size()", 6);

  long afterWarmUp = 0;
  for (int i = 1; i <= kChanges; ++i) {
    std::vector<TextDocumentContentChangeEvent> changes(1);
    changes[0].text = base;
    changes[0].text.replace(places[(size_t)i % places.size()], 1, std::to_string(i % 10));
    textDocument::Publish(ws.OnTextDocumentDidChange(uri, i + 1, changes));

    TextDocumentPositionParams params = hoverAt;
    Hover hover;
    ASSERT_TRUE(ws.OnTextDocumentHover(params, hover)) << "change " << i;
    params = definitionAt;
    std::vector<Location> locations;
    ASSERT_TRUE(ws.OnTextDocumentDefinition(params, locations)) << "change " << i;
    ASSERT_FALSE(locations.empty()) << "change " << i;
    Position position = completionAt.position;
    CompletionContext context;
    context.triggerKind = 2;
    context.triggerCharacter = ".";
    std::vector<CompletionItem> items;
    ASSERT_TRUE(ws.OnTextDocumentCompletion(uri, position, context, items)) << "change " << i;
    ASSERT_FALSE(items.empty()) << "change " << i;
    output.Take();  // the diagnostics, so the capture file stays small

    if (i == kWarmUp) afterWarmUp = ResidentBytes();
  }
  const long atEnd = ResidentBytes();
  ASSERT_GT(afterWarmUp, 0);
  printf("resident after %d changes: %ld KiB; after %d: %ld KiB\n", kWarmUp, afterWarmUp / 1024,
         kChanges, atEnd / 1024);
  EXPECT_LE(atEnd, afterWarmUp + kMarginBytes);
}

}  // namespace
