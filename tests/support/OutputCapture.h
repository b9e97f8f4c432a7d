// Captures what a program writes to one of its output streams: for the life
// of the object the stream variable `target` (standard output by default in
// the program) points at a temporary file, and Take returns what was
// written.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

class OutputCapture {
 public:
  explicit OutputCapture(FILE*& target) : m_target(target), m_saved(target), m_out(tmpfile()) {
    m_target = m_out;
  }
  ~OutputCapture() {
    m_target = m_saved;
    if (m_out) fclose(m_out);
  }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // What was written since the last call.
  std::string Take() {
    std::string text;
    if (!m_out) return text;
    fflush(m_out);
    rewind(m_out);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, m_out)) > 0) text.append(buf, n);
    rewind(m_out);
    if (ftruncate(fileno(m_out), 0) != 0) {
    }
    return text;
  }

 private:
  FILE*& m_target;
  FILE* m_saved;
  FILE* m_out;
};
