// A document's lines in wide form, one code point per element, as the
// word-under-the-cursor scans read them. Only position questions (hover,
// definition, completion) read them, a line or two each, while every change
// of the text replaces them all: so a line is converted when it is first
// read and kept until the text changes, instead of all lines on every change.
#pragma once

#include <map>
#include <string>

#include "PositionEncoding.h"

class WideLines {
 public:
  // The first `count` lines of `table` (the document's own table, which
  // must outlive this or be given again); forgets every line converted
  // before.
  void Reset(const PositionEncoding::LineTable* table, int count);

  size_t size() const { return (size_t)m_count; }
  bool empty() const { return m_count == 0; }
  // Line `i` (below size()) as LineTable::WideLine gives it. The reference
  // stays valid until the next Reset.
  const std::wstring& operator[](size_t i) const;

 private:
  const PositionEncoding::LineTable* m_table = nullptr;
  int m_count = 0;
  mutable std::map<size_t, std::wstring> m_converted;
};
