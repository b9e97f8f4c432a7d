// What the server sends to the client, captured in a temporary file for the
// life of the object instead of going to standard output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "OVLanguageServer.h"

class ServerOutput {
 public:
  ServerOutput() : m_saved(g_pServerOutput), m_out(tmpfile()) { g_pServerOutput = m_out; }
  ~ServerOutput() {
    g_pServerOutput = m_saved;
    if (m_out) fclose(m_out);
  }
  ServerOutput(const ServerOutput&) = delete;
  ServerOutput& operator=(const ServerOutput&) = delete;

  // What the server wrote since the last call.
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
  FILE* m_saved;
  FILE* m_out;
};
