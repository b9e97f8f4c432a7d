// Formatting speed: a whole generated realistic script of 1,000, 5,000 and
// 20,000 lines (classes, functions, every statement form, comments,
// imports) re-printed, as on every "textDocument/formatting", and the same
// for its own output, which is already in the house layout. The classes'
// access labels («public:») are left out: the formatter copies everything
// after one unchanged, which would measure copying instead of layout.
//
// The request as the server answers it, for documents of 1, 5, 10 and 20
// MB: the edits of a document and the text of the answer that carries them.
// Its time must grow in step with the text. For a formatted document of 5
// MB the answer is empty ([]), and takes the time of the layout and the
// comparison of the lines.
//
// The edits of a script of about 11,000 lines in the house layout, edited
// by hand here and there, as a client receives them: "lines replaced"
// counts the document's lines the edits replace, "diff lines" those a line
// diff between the document and the text the edits give replaces ("diff
// hunks" its hunks); the edits are the diff's own when the two are equal.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ClientEdits.h"
#include "CodeFile.h"
#include "CompileFormat.h"
#include "Json.h"
#include "LineDiff.h"
#include "LineEnds.h"
#include "ScriptGenerator.h"
#include "StartUp.h"
#include "textDocumentHandle.h"

namespace {

// The lines of a text, each with its line feed, split as the server splits
// a document's.
std::vector<std::string_view> LinesOf(const std::string& text) {
  std::vector<std::string_view> lines;
  ForEachLine(text.data(), text.size(), 0, false, [&](const LineSpan& line) {
    lines.push_back(std::string_view(text).substr(line.start, line.next - line.start));
  });
  return lines;
}

std::string Script(int lines, int firstUnit = 0) {
  const std::string generated = GenerateScript(lines, firstUnit);
  std::string text;
  for (std::string_view line : LinesOf(generated))
    if (line.find("public:") == std::string::npos && line.find("private:") == std::string::npos)
      text += line;
  return text;
}

// The text in the house layout: its output lines with LF line ends, as the
// generated scripts have them.
std::string Formatted(const std::string& text) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  OutputLines lines;
  format.Format(text.data(), text.size(), FirstLineBreak(text.data(), text.size()), lines);
  std::string formatted;
  for (const std::string& line : lines) formatted += line + "\n";
  return formatted;
}

void Format(benchmark::State& state, const std::string& text) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  OutputLines lines;
  for (auto _ : state) {
    format.Format(text.data(), text.size(), FirstLineBreak(text.data(), text.size()), lines);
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
  Format(state, Formatted(Script(static_cast<int>(state.range(0)))));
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

void FormatRequest(benchmark::State& state, const std::string& text) {
  KeepFreedMemory();  // as ovls does
  CodeFile file;
  file.Init(text, 1);
  JsonRoot message = Json::CreateJson(R"({"id":1})");
  size_t answerSize = 0;
  size_t editCount = 0;
  for (auto _ : state) {
    std::vector<TextEdit> edits;
    file.Format(edits);
    answerSize = textDocument::formatting::Answer(message.m_pRoot, edits).size();
    editCount = edits.size();
    benchmark::DoNotOptimize(answerSize);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["answer MB"] = static_cast<double>(answerSize) / 1e6;
  state.counters["edits"] = static_cast<double>(editCount);
  state.counters["text MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_FormatRequest(benchmark::State& state) {
  FormatRequest(state, ScriptOfMegabytes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FormatRequest)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_FormatRequestFormatted(benchmark::State& state) {
  FormatRequest(state, Formatted(ScriptOfMegabytes(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_FormatRequestFormatted)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The text in the house layout with a hand's edits every few lines, which
// the formatter undoes: an indentation of blanks, a brace joined to the
// line before it, a blank line taken out, operators without blanks.
std::string EditedByHand(const std::string& formatted) {
  std::vector<std::string> lines;
  for (std::string_view line : LinesOf(formatted)) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i % 11 == 0 && !line.empty() && line[0] == '\t') line.replace(0, 1, "  ");
    if (i % 17 == 0 && line.find(" = ") != std::string::npos)
      line.replace(line.find(" = "), 3, "=");
    if (i % 13 == 0 && line.empty()) continue;
    if (i % 7 == 0 && line == "{" && !text.empty()) {
      text.back() = ' ';
      text += "{\n";
      continue;
    }
    text += line + "\n";
  }
  return text;
}

void BM_FormatEditsOfAScriptEditedByHand(benchmark::State& state) {
  const std::string text = EditedByHand(Formatted(Script(static_cast<int>(state.range(0)))));
  CodeFile file;
  file.Init(text, 1);
  JsonRoot message = Json::CreateJson(R"({"id":1})");
  std::vector<TextEdit> edits;
  for (auto _ : state) {
    edits.clear();
    file.Format(edits);
    benchmark::DoNotOptimize(textDocument::formatting::Answer(message.m_pRoot, edits).size());
  }
  const std::vector<std::string_view> lines = LinesOf(text);
  size_t replaced = 0;
  for (const TextEdit& e : edits) {
    const size_t end =
        e.range.end.character == 0 ? static_cast<size_t>(e.range.end.line) : lines.size();
    replaced += end - static_cast<size_t>(e.range.start.line);
  }
  std::string formatted = text;
  if (!ClientEdits::Apply(formatted, edits)) state.SkipWithError("edits a client refuses");
  size_t diffLines = 0;
  const std::vector<LineDiff::Hunk> hunks = LineDiff::Hunks(lines, LinesOf(formatted));
  for (const LineDiff::Hunk& h : hunks) diffLines += h.oldCount;
  state.counters["document lines"] = static_cast<double>(lines.size());
  state.counters["edits"] = static_cast<double>(edits.size());
  state.counters["lines replaced"] = static_cast<double>(replaced);
  state.counters["diff lines"] = static_cast<double>(diffLines);
  state.counters["diff hunks"] = static_cast<double>(hunks.size());
}
BENCHMARK(BM_FormatEditsOfAScriptEditedByHand)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
