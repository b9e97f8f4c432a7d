/*
 * Serves wide lines from a map that reads fill and Reset empties.
 */
#include "WideLines.h"

void WideLines::Reset(const PositionEncoding::LineTable* table, int count) {
  m_table = table;
  m_count = count < 0 ? 0 : count;
  m_converted.clear();
}

const std::wstring& WideLines::operator[](size_t i) const {
  auto it = m_converted.find(i);
  // Inserting into a std::map moves no element, so references returned earlier stay valid.
  if (it == m_converted.end())
    it = m_converted.emplace(i, m_table ? m_table->WideLine((int)i) : std::wstring()).first;
  return it->second;
}
