// Speed of the message path: reading a framed message, parsing its JSON
// body, and writing a large answer, on the shapes an editor sends (a
// didOpen with a 1 MiB document) and a server answers (a completion list of
// 2,000 items).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Json.h"
#include "LSRequest.h"

namespace {

std::string DidOpenBody() {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "function f" + std::to_string(i) + "(a, b) {\n\treturn \"sum\" + (a + b);\n}\n";
  JsonRoot root = Json::CreteEmptyJson();
  root.m_pRoot->AddString("jsonrpc", "2.0");
  root.m_pRoot->AddString("method", "textDocument/didOpen");
  JsonObject* doc = root.m_pRoot->AddObject("params")->AddObject("textDocument");
  doc->AddString("uri", "file:///home/user/project/main.ov");
  doc->AddString("languageId", "orvane");
  doc->AddInt("version", 1);
  doc->AddString("text", text);
  return Json::CreateString(root);
}

JsonRoot CompletionAnswer() {
  JsonRoot root = Json::CreteEmptyJson();
  root.m_pRoot->AddString("jsonrpc", "2.0");
  root.m_pRoot->AddInt("id", 42);
  JsonObject* items = root.m_pRoot->AddArray("result");
  for (int i = 0; i < 2000; ++i) {
    JsonObject* item = items->PushObject();
    item->AddString("label", "method" + std::to_string(i));
    item->AddInt("kind", 2);
    item->AddString("detail", "Returns the element at the given index.");
    item->AddString("documentation", "var v = list.get(0);\nprint v;");
    item->AddDouble("score", i * 0.5);
  }
  return root;
}

void BM_ParseDidOpen(benchmark::State& state) {
  const std::string body = DidOpenBody();
  for (auto _ : state) {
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
  const std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  FILE* in = tmpfile();
  fwrite(frame.data(), 1, frame.size(), in);
  LSRequest request(in);
  for (auto _ : state) {
    rewind(in);
    request.Init();
    benchmark::DoNotOptimize(request.m_pBuffer);
  }
  fclose(in);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)frame.size());
}
BENCHMARK(BM_ReadFramedMessage);

}  // namespace

BENCHMARK_MAIN();
