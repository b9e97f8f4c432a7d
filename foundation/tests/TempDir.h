// A fresh folder under the system's temporary folder, removed with its
// content when the test ends.
#pragma once

#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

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

 private:
  std::string m_path;
};
