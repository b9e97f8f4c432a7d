// Speed of the message path: reading a framed message, parsing its JSON
// body, and writing a large answer, on the shapes an editor sends (a
// didOpen with a 1 MiB document) and a server answers (a completion list of
// 2,000 items). The server writes its large answers as text, without the
// tree: a completion list of 2,000 items (with snippets, and as plain text)
// and the diagnostics of a document with 5,000 errors, written as the
// handlers write them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Json.h"
#include "LSRequest.h"
#include "PublishDiagnostics.h"
#include "StartUp.h"
#include "textDocumentHandle.h"

namespace {

// Times parsing, writing and framed reading on messages that are built once, before the timed
// loop. The didOpen body serves both the parser and the frame reader, and the completion tree is
// written in one benchmark and its text parsed in another. The two text benchmarks start from the
// handlers' own structures and build no answer tree. Each one reports the bytes of JSON or frame
// handled per iteration, so the rates can be compared.
std::string DidOpenBody() {
  std::string text;
  // The size is tested before each append, so the text ends at or just past 1,048,576 bytes. Its
  // quotes, tabs and line feeds need escapes in JSON, which makes the body longer than the text.
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "function f" + std::to_string(i) + "(a, b) {\n\treturn \"sum\" + (a + b);\n}\n";
  JsonRoot root = Json::CreateEmptyJson();
  root.m_pRoot->AddString("jsonrpc", "2.0");
  root.m_pRoot->AddString("method", "textDocument/didOpen");
  // AddObject returns the new child, so textDocument is created inside params.
  JsonObject* doc = root.m_pRoot->AddObject("params")->AddObject("textDocument");
  doc->AddString("uri", "file:///home/user/project/main.ov");
  doc->AddString("languageId", "orvane");
  doc->AddInt("version", 1);
  doc->AddString("text", text);
  return Json::CreateString(root);
}

JsonRoot CompletionAnswer() {
  JsonRoot root = Json::CreateEmptyJson();
  root.m_pRoot->AddString("jsonrpc", "2.0");
  root.m_pRoot->AddInt("id", 42);
  JsonObject* items = root.m_pRoot->AddArray("result");
  for (int i = 0; i < 2000; ++i) {
    JsonObject* item = items->PushObject();
    item->AddString("label", "method" + std::to_string(i));
    item->AddInt("kind", 2);
    item->AddString("detail", "Returns the element at the given index.");
    item->AddString("documentation", "var v = list.get(0);\nprint v;");
    // Gives whole and fractional values in turn: 0, 0.5, 1, 1.5.
    item->AddDouble("score", i * 0.5);
  }
  return root;
}

void BM_ParseDidOpen(benchmark::State& state) {
  const std::string body = DidOpenBody();
  for (auto _ : state) {
    // The root goes out of scope in every iteration, so its destruction is timed along with the
    // parse.
    JsonRoot root = Json::CreateJson(body.c_str());
    benchmark::DoNotOptimize(root.m_pRoot);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)body.size());
}
BENCHMARK(BM_ParseDidOpen);

void BM_WriteCompletion(benchmark::State& state) {
  JsonRoot root = CompletionAnswer();
  size_t size = 0;
  for (auto _ : state) {
    std::string text = Json::CreateString(root);
    // The length is known only after writing; the tree doesn't change, so the last length holds
    // for every iteration.
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size);
}
BENCHMARK(BM_WriteCompletion);

void BM_ParseCompletion(benchmark::State& state) {
  JsonRoot answer = CompletionAnswer();
  const std::string text = Json::CreateString(answer);
  for (auto _ : state) {
    JsonRoot root = Json::CreateJson(text.c_str());
    benchmark::DoNotOptimize(root.m_pRoot);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ParseCompletion);

void BM_ReadFramedMessage(benchmark::State& state) {
  const std::string body = DidOpenBody();
  // Content-Length counts the body alone, without the header and the blank line that ends it.
  const std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  FILE* in = tmpfile();
  fwrite(frame.data(), 1, frame.size(), in);
  LSRequest request(in);
  for (auto _ : state) {
    // Puts the stream back at the start of the frame. The first pass needs it too, since the file
    // has just been written and a stream must be repositioned between writing and reading.
    rewind(in);
    request.Init();
    benchmark::DoNotOptimize(request.m_pBuffer);
  }
  fclose(in);
  // Counts the whole frame, header included.
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)frame.size());
}
BENCHMARK(BM_ReadFramedMessage);

std::vector<CompletionItem> FoundItems() {
  std::vector<CompletionItem> items(2000);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].label = "method" + std::to_string(i) + "(index)";
    // Item 7 has the label "method7(index)" and the insert text "method7(${1:index})", whose
    // placeholder is snippet syntax that a plain text client can't take.
    items[i].insertText = "method" + std::to_string(i) + "(${1:index})";
    items[i].kind = 2;
    items[i].detail = "Returns the element at the given index.";
    items[i].documentation = "var v = list.get(0);\nprint v;";
  }
  return items;
}

// Arg: 1 for a client with snippets, 0 for plain text.
void BM_WriteCompletionText(benchmark::State& state) {
  KeepFreedMemory();  // as ovls does
  const bool snippets = state.range(0) != 0;
  const std::vector<CompletionItem> found = FoundItems();
  JsonRoot message = Json::CreateJson("{\"id\":42}");
  size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Copied with the clock stopped, so the copying isn't measured. The copy is destroyed at the
    // end of the iteration, when the clock runs again.
    std::vector<CompletionItem> items = found;  // the list the handler gets
    state.ResumeTiming();
    std::string text = textDocument::completion::Answer(message.m_pRoot, items, snippets);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size);
}
BENCHMARK(BM_WriteCompletionText)->Arg(1)->Arg(0);

void BM_WriteDiagnosticsText(benchmark::State& state) {
  KeepFreedMemory();  // as ovls does
  textDocument::publishDiagnostics note;
  note.uri = "file:///home/user/project/main.ov";
  for (int i = 0; i < 5000; ++i) {
    Diagnostic d;
    d.range.start = {i, 4};
    d.range.end = {i, 17};
    // Odd entries get the short message, even ones a message with quotes that must be escaped.
    d.message = i % 2 ? "missing ';'" : "unknown name \"value" + std::to_string(i) + "\"";
    // Applies to 500 of the 5,000 entries (0, 10, 20, ...), all even, so related information comes
    // only with the "unknown name" message.
    if (i % 10 == 0) {
      d.relatedInformation.resize(1);
      d.relatedInformation[0].location.uri = note.uri;
      d.relatedInformation[0].location.range = d.range;
      d.relatedInformation[0].message = "declared here";
    }
    note.diagnostics.push_back(d);
  }
  size_t size = 0;
  for (auto _ : state) {
    // The note stays the same throughout, so each pass writes the same text and only the writing
    // is timed.
    std::string text = note.ToText();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size);
}
BENCHMARK(BM_WriteDiagnosticsText);

}  // namespace

BENCHMARK_MAIN();
