// Speed of what every keystroke costs the workspace: a didChange of a whole
// document (line split, full parse, import resolution against known
// documents, diagnostics with their columns converted to UTF-16 units), and
// the conversion of many diagnostics on lines of non-ASCII text; and of a
// hover or a go-to-definition in a workspace of a hundred documents.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DocumentUri.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "PublishDiagnostics.h"
#include "ScriptGenerator.h"

namespace {

// A folder with `count` files that each import the next one; the last one
// ends with `tail`.
std::string ImportChain(int count, const std::string& tail = "") {
  char tmpl[] = "/tmp/ovls-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  for (int i = 0; i < count; ++i) {
    std::string text = GenerateScript(50);
    if (i + 1 < count) text = "import part" + std::to_string(i + 1) + ";\n" + text;
    if (i + 1 == count) text += tail;
    FILE* f = fopen((dir + "/part" + std::to_string(i) + ".ov").c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  return dir;
}

void BM_ChangeDocument(benchmark::State& state) {
  FILE* sink = fopen("/dev/null", "wb");
  g_pServerOutput = sink;
  std::string dir = ImportChain(100);
  OVWorkSpace* ws = new OVWorkSpace();
  std::string text = "import part0;\n" + GenerateScript((int)state.range(0));
  std::string uri = DocumentUri::FromPath(dir + "/main.ov");
  ws->OnTextDocumentDidOpen(uri, 1, text);  // reads the 100 imported files once
  std::vector<TextDocumentContentChangeEvent> changes(1);
  changes[0].text = text;
  for (auto _ : state) textDocument::Publish(ws->OnTextDocumentDidChange(uri, 2, changes));
  state.SetBytesProcessed(state.iterations() * (int64_t)text.size());
  delete ws;
  g_pServerOutput = stdout;
  fclose(sink);
  std::string rm = "rm -rf '" + dir + "'";
  if (system(rm.c_str()) != 0) {
  }
}
BENCHMARK(BM_ChangeDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DiagnosticsInUtf16(benchmark::State& state) {
  OVWorkSpace* ws = new OVWorkSpace();
  std::string text;
  for (int i = 0; i < state.range(0); ++i)
    text += "prénom_" + std::to_string(i) + " = \"日本語\";\n";
  CodeFile* file = new CodeFile();
  file->Init(text.data(), text.size(), 1);
  ws->m_files["/bench/errors.ov"] = file;
  for (auto _ : state)
    benchmark::DoNotOptimize(ws->MakeDiagnostics(file, "file:///bench/errors.ov"));
  state.counters["diagnostics"] = (double)file->m_compile.m_errors.size();
  delete ws;
}
BENCHMARK(BM_DiagnosticsInUtf16)->Arg(10000)->Unit(benchmark::kMillisecond);

// Hover and definition at the places of one line of a document that imports
// a chain of 100 generated files: a call whose return types are inferred
// across every document on each hover, a member chain, and a function that
// only the last file of the chain declares (a walk through all imports).
void BM_PositionRequest(benchmark::State& state) {
  FILE* sink = fopen("/dev/null", "wb");
  g_pServerOutput = sink;
  IWorkSpaceQuery* saved = RegisteredWorkSpaceQuery();
  std::string dir = ImportChain(100, "function deepest() { return new Node0(); }\n");
  OVWorkSpace* ws = new OVWorkSpace();
  RegisterWorkSpaceQuery(ws);
  const std::string line = "function f() { var r = compute0(x, 1); return r.walk(v) + deepest(); }";
  TextDocumentPositionParams params;
  params.uri = DocumentUri::FromPath(dir + "/main.ov");
  ws->OnTextDocumentDidOpen(params.uri, 1, "import part0;\n" + line + "\n");
  const char* words[] = {"compute0(", "walk(", "deepest("};
  const char* word = words[state.range(0)];
  params.position = Position{1, (int)line.find(word) + 2};
  const bool hover = state.range(1) == 0;
  for (auto _ : state) {
    if (hover) {
      Hover card;
      benchmark::DoNotOptimize(ws->OnTextDocumentHover(params, card));
    } else {
      std::vector<Location> found;
      benchmark::DoNotOptimize(ws->OnTextDocumentDefinition(params, found));
    }
  }
  state.SetLabel(std::string(hover ? "hover " : "definition ") + word);
  RegisterWorkSpaceQuery(saved);
  delete ws;
  g_pServerOutput = stdout;
  fclose(sink);
  std::string rm = "rm -rf '" + dir + "'";
  if (system(rm.c_str()) != 0) {
  }
}
BENCHMARK(BM_PositionRequest)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
