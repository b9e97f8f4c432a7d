// Formatting speed: a whole generated realistic script of 1,000, 5,000 and
// 20,000 lines (classes, functions, every statement form, comments,
// imports) re-printed, as on every "textDocument/formatting", and the same
// for its own output, which is already in the house layout. The classes'
// access labels («public:») are left out: the formatter copies everything
// after one unchanged, which would measure copying instead of layout.
//
// The request as the server answers it, for documents of 1, 10 and 20 MB:
// the edits of a document and the text of the answer that carries them.
// Its time must grow in step with the text.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CodeFile.h"
#include "CompileFormat.h"
#include "Json.h"
#include "ScriptGenerator.h"
#include "StartUp.h"
#include "textDocumentHandle.h"

namespace {

std::string Script(int lines, int firstUnit = 0) {
  const std::string generated = GenerateScript(lines, firstUnit);
  std::string text;
  for (size_t start = 0; start < generated.size();) {
    size_t end = generated.find('\n', start);
    end = end == std::string::npos ? generated.size() : end + 1;
    const std::string line = generated.substr(start, end - start);
    if (line.find("public:") == std::string::npos && line.find("private:") == std::string::npos)
      text += line;
    start = end;
  }
  return text;
}

std::string Joined(const std::vector<TextEdit>& lines) {
  std::string text;
  for (const TextEdit& line : lines) text += line.newText + "\r\n";
  return text;
}

void Format(benchmark::State& state, const std::string& text) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  std::vector<TextEdit> lines;
  for (auto _ : state) {
    format.Format(text.data(), text.size(), lines);
    benchmark::DoNotOptimize(lines.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_FormatScript(benchmark::State& state) {
  Format(state, Script(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FormatScript)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_FormatFormatted(benchmark::State& state) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  const std::string text = Script(static_cast<int>(state.range(0)));
  std::vector<TextEdit> lines;
  format.Format(text.data(), text.size(), lines);
  Format(state, Joined(lines));
}
BENCHMARK(BM_FormatFormatted)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A script of about `megabytes` MB: generated scripts of 1,000 lines with
// names of their own, one after another.
std::string ScriptOfMegabytes(int megabytes) {
  const size_t size = static_cast<size_t>(megabytes) * 1000 * 1000;
  std::string text;
  for (int unit = 0; text.size() < size; unit += 1000) text += Script(1000, unit);
  return text;
}

void BM_FormatRequest(benchmark::State& state) {
  KeepFreedMemory();  // as ovls does
  const std::string text = ScriptOfMegabytes(static_cast<int>(state.range(0)));
  CodeFile file;
  file.Init(text, 1);
  JsonRoot message = Json::CreateJson(R"({"id":1})");
  size_t answerSize = 0;
  for (auto _ : state) {
    std::vector<TextEdit> edits;
    file.Foramt(edits);
    answerSize = textDocument::formatting::Answer(message.m_pRoot, edits).size();
    benchmark::DoNotOptimize(answerSize);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["answer MB"] = static_cast<double>(answerSize) / 1e6;
  state.counters["text MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_FormatRequest)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
