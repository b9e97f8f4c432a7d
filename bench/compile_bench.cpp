// Parse speed of Compile::Init on a generated document of about 1 MiB, on
// generated realistic scripts of 1,000, 5,000 and 20,000 lines (classes,
// functions, every statement form, comments, imports), and tokenizing speed
// of the lexer alone.

#include <benchmark/benchmark.h>

#include <string>

#include "Compile.h"
#include "ScriptGenerator.h"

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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CompileInit)->Unit(benchmark::kMillisecond);

// A full re-parse of a script of state.range(0) lines, as on every change
// of a document.
void BM_ParseScript(benchmark::State& state) {
  const std::string text = GenerateScript(static_cast<int>(state.range(0)));
  Compile c(nullptr);
  for (auto _ : state) {
    c.Init(text.data(), text.size());
    benchmark::DoNotOptimize(c.m_errors.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["errors"] = static_cast<double>(c.m_errors.size());
}
BENCHMARK(BM_ParseScript)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_Tokens(benchmark::State& state) {
  const std::string text = Document();
  Compile c(nullptr);
  for (auto _ : state) {
    c.BeginText(text.data(), text.size());
    int n = 0;
    while (c.ReadCommandNoNotes() != CS_END) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Tokens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
