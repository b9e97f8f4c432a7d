// The frames of a stack reply, kept for the stack trace as compactly as
// they came: per frame its line and its three texts, each cut as the
// 1024-byte fields of DebugStackFrame cut it, one after another in one
// block of bytes. A frame costs its text bytes and seven more, whatever
// count the reply announced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "IDebugObjects.h"

class ReceivedFrames {
 public:
  // Appends the frames of `stack` that came, in order.
  void Append(IDebugStack* stack);
  void clear() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_count = 0;
  }
  void swap(ReceivedFrames& other) {
    m_bytes.swap(other.m_bytes);
    std::swap(m_count, other.m_count);
  }
  bool empty() const { return m_count == 0; }
  size_t size() const { return m_count; }

  // Calls `each` (const DebugFrameView&) for every frame in order; the
  // texts are valid during the call.
  template <class Each>
  void ForEach(Each each) const {
    const char* p = m_bytes.data();
    for (size_t i = 0; i < m_count; ++i) {
      DebugFrameView f;
      memcpy(&f.line, p, sizeof f.line);
      p += sizeof f.line;
      f.sourceName = p;
      p += strlen(p) + 1;
      f.funcName = p;
      p += strlen(p) + 1;
      f.sourcePath = p;
      p += strlen(p) + 1;
      each(f);
    }
  }

 private:
  std::string m_bytes;
  size_t m_count = 0;
};
