// Puts a process-wide value back as it was. A test that changes a global (a
// registry pointer, a flag, a table of handlers) holds one of these for as
// long as the change may last, so that every test after it, in any order,
// finds the value as it was.
#pragma once

template <class T>
class Restore {
 public:
  explicit Restore(T& global) : m_global(global), m_saved(global) {}
  ~Restore() { m_global = m_saved; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& m_global;
  T m_saved;
};
