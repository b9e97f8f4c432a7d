// A list of names that takes each name once, in the order first appended.
// The answers of the type queries and the type texts of hover cards gather
// thousands of class names across a workspace; a hash set of strings beside
// the list costs an allocation and a copy per name. Here the set is a flat
// table of positions in the list itself (open addressing, linear probing),
// so that a name is stored once, in the list, and looked up without
// allocating.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class UniqueNames {
 public:
  // Appends to `list`, which already holds what it holds (each of those
  // counts as present, duplicates among them included) and which only this
  // object appends to while it lives.
  explicit UniqueNames(std::vector<std::string>& list) : m_list(list) {
    Rehash(TableSizeFor(list.size()));
  }
  UniqueNames(const UniqueNames&) = delete;
  UniqueNames& operator=(const UniqueNames&) = delete;

  // Appends `name` unless the list holds an equal text; true when appended.
  bool Append(const std::string& name) {
    const size_t hash = Hash(name);
    const size_t at = Probe(hash, name);
    if (m_slots[at].position) return false;
    m_list.push_back(name);
    m_slots[at] = Slot{hash, static_cast<uint32_t>(m_list.size())};
    if (++m_used * 2 > m_slots.size()) Grow();
    return true;
  }
  void AppendAll(const std::vector<std::string>& names) {
    for (const std::string& name : names) Append(name);
  }

 private:
  struct Slot {
    size_t hash = 0;
    uint32_t position = 0;  // one past the name's index in the list; 0: empty
  };

  static size_t Hash(std::string_view text) { return std::hash<std::string_view>()(text); }

  // The slot of `name`, whose hash is `hash`: the one that holds an equal
  // text, or the empty one where it goes.
  size_t Probe(size_t hash, const std::string& name) const {
    size_t at = hash & m_mask;
    while (m_slots[at].position) {
      const Slot& slot = m_slots[at];
      if (slot.hash == hash && m_list[slot.position - 1] == name) break;
      at = (at + 1) & m_mask;
    }
    return at;
  }

  static size_t TableSizeFor(size_t names) {
    size_t size = 16;
    while (size < names * 2 + 2) size *= 2;
    return size;
  }

  // A table of `size` slots (a power of two) holding the first place of
  // each distinct name of the list.
  void Rehash(size_t size) {
    m_slots.assign(size, Slot());
    m_mask = size - 1;
    m_used = 0;
    for (size_t i = 0; i < m_list.size(); ++i) {
      const size_t hash = Hash(m_list[i]);
      const size_t at = Probe(hash, m_list[i]);
      if (m_slots[at].position) continue;
      m_slots[at] = Slot{hash, static_cast<uint32_t>(i + 1)};
      ++m_used;
    }
  }

  // Twice the slots, the names placed again by the hashes kept.
  void Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.position) continue;
      size_t at = slot.hash & m_mask;
      while (m_slots[at].position) at = (at + 1) & m_mask;
      m_slots[at] = slot;
    }
  }

  std::vector<std::string>& m_list;
  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_used = 0;
};
