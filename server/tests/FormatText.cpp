#include "FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ClientEdits.h"
#include "LineEnds.h"

std::vector<std::string> FormatLines(const std::string& text) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
  std::copy(text.begin(), text.end(), exact.get());
  std::vector<TextEdit> edits;
  // The break the document would choose (CodeFile::Init).
  format.Format(exact.get(), text.size(), FirstLineBreak(text.data(), text.size()), edits);
  std::vector<std::string> lines;
  for (const TextEdit& e : edits) lines.push_back(e.newText);
  return lines;
}

std::string FormatDocument(const std::string& text) {
  CodeFile file;
  file.Init(text.data(), text.size(), 1);
  std::vector<TextEdit> edits;
  file.Format(edits);
  std::string formatted = text;
  EXPECT_TRUE(ClientEdits::Apply(formatted, edits)) << "edits a client refuses";
  return formatted;
}
