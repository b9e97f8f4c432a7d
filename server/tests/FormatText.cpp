/*
 * Formats a text by two routes: straight through CompileFormat to its output lines, or through a
 * CodeFile whose edits are then applied to a copy of the text.
 */
#include "FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ClientEdits.h"
#include "LineEnds.h"

OutputLines FormatLines(const std::string& text) {
  Compile compile(nullptr);
  CompileFormat format(&compile);
  // An empty text still gets one byte, while Format is told the size 0.
  std::unique_ptr<char[]> exact(new char[text.size() ? text.size() : 1]);
  std::copy(text.begin(), text.end(), exact.get());
  OutputLines lines;
  // The break the document would choose (CodeFile::Init).
  format.Format(exact.get(), text.size(), FirstLineBreak(text.data(), text.size()), lines);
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
