// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/ovls-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        m_path = made ? made : "/tmp";
        char real[4096];
        if (realpath(m_path.c_str(), real)) m_path = real;
    }
    ~TempDir() {
        std::string cmd = "rm -rf '" + m_path + "'";
        if (system(cmd.c_str()) != 0) {}
    }
    const std::string& Path() const { return m_path; }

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
