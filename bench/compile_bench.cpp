// Parse speed of Compile::Init on a generated document of about 1 MiB, and
// tokenizing speed of the lexer alone on the same text.

#include <benchmark/benchmark.h>

#include <string>

#include "Compile.h"

namespace {

std::string Document() {
  std::string text = "import lib/net/util.ov\n";
  for (int i = 0; text.size() < (1u << 20); ++i) {
    const std::string n = std::to_string(i);
    text += "// Adds two numbers.\nfunction add" + n + "(a, b = 2) {\n";
    text += "  var s = a + b * 0x1F - 3.14;\n  if (s >= 10 && s != 0) { print \"big\\t\" + s; }\n";
    text += "  m = {\"k\": [1, 2, 3], 'c': obj.name(s)};\n  return s;\n}\n";
    text += "var count" + n + " = 0; // the count\n";
  }
  return text;
}

void BM_CompileInit(benchmark::State& state) {
  const std::string text = Document();
  Compile c(nullptr);
  for (auto _ : state) {
    c.Init(text.data(), text.size());
    benchmark::DoNotOptimize(c.m_errors.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CompileInit)->Unit(benchmark::kMillisecond);

void BM_Tokens(benchmark::State& state) {
  const std::string text = Document();
  Compile c(nullptr);
  for (auto _ : state) {
    c.BeginText(text.data(), text.size());
    int n = 0;
    while (c.ReadCommandNoNotes() != CS_END) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Tokens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
