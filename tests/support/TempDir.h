// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ovtest.XXXXXX";
    char* made = mkdtemp(&pattern[0]);
    EXPECT_NE(made, nullptr);
    char* real = made ? realpath(made, nullptr) : nullptr;
    m_path = real ? real : pattern;
    free(real);
  }
  ~TempDir() {
    std::string command = "rm -rf '" + m_path + "'";
    int rc = system(command.c_str());
    (void)rc;
  }
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  // Writes a file (making its folders), path relative to this folder.
  std::string Write(const std::string& rel, const std::string& content) const {
    std::string full = m_path + "/" + rel;
    MakeDirs(full.substr(0, full.rfind('/')));
    FILE* f = fopen(full.c_str(), "wb");
    if (f) {
      fwrite(content.data(), 1, content.size(), f);
      fclose(f);
    }
    return full;
  }
  std::string Mkdir(const std::string& rel) const {
    std::string full = m_path + "/" + rel;
    MakeDirs(full);
    return full;
  }

 private:
  static void MakeDirs(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i)
      if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0755);
  }
  std::string m_path;
};
