// A few members of a JSON object's root, picked out of a text that passes
// by in chunks and is never held whole (a body too large for the memory
// left). The scanner follows the nesting and the strings across the chunks,
// so a member is found wherever it stands, before or after a huge value,
// and never in a string or a nested object. It holds nothing but a small
// fixed room: it allocates nothing.
#pragma once

#include <cstddef>

class JsonTopMembers {
 public:
  static constexpr int kMaxNames = 4;
  // The room for one member's value as written in the text; a longer value
  // is not kept.
  static constexpr int kValueRoom = 256;

  // Picks the members named in `names` (a list ended by null, of at most
  // kMaxNames ASCII names, which must outlive the scanner).
  explicit JsonTopMembers(const char* const* names);

  // The next `length` bytes of the text.
  void Scan(const char* bytes, size_t length);

  // The value of member `index` of the names, as written in the text
  // (escapes as they stand); null when the text has not shown it whole. A
  // value is whole once a "," or the root's "}" follows it, as the JSON
  // reader takes it; like that reader, the first of two members of one name
  // counts, and the second ends the scan.
  const char* Value(int index) const;

  // The members found, as the text of one JSON object ("{" and "}" around
  // `"name":value` for each) written NUL-terminated into `out`, which has
  // room for `room` bytes; returns its length, 0 (and "" in `out`) when no
  // member was found or `out` is too small.
  int Write(char* out, int room) const;

 private:
  enum State {
    kBeforeRoot,  // white space up to the root's "{"
    kKey,         // in the root: a key or the "}" expected
    kInKey,       // in a key's string
    kColon,       // after a key
    kValue,       // after the colon, before the value
    kInValue,     // in a value (its strings and nesting followed below)
    kAfterValue,  // a value ended: "," or "}" expected
    kDone,        // the root closed, or a text no longer read
  };

  void Step(char c);
  void Keep(char c);
  void ValueEnded();
  // The index of the name the current key spells, -1 for none.
  int NameOfKey() const;

  const char* const* m_names;
  int m_nameCount = 0;
  State m_state = kBeforeRoot;
  // Inside a value: how deep its brackets go, whether a string is open and
  // an escape in it; whether the value is a string or a container (which
  // end themselves) or a bare number or literal (which white space ends).
  long long m_depth = 0;
  bool m_inString = false;
  bool m_escaped = false;
  bool m_bare = false;
  // The current key, as written, while it is short enough to be a name
  // (an escape takes at most six bytes for one).
  char m_key[6 * 16 + 1];
  int m_keyLength = 0;
  bool m_keyTooLong = false;
  // The name the current value belongs to (-1 for none) and the value as
  // far as it went; too long a value is dropped.
  int m_current = -1;
  char m_valueText[kValueRoom + 1];
  int m_valueLength = 0;
  bool m_valueTooLong = false;
  // Each name's value once whole, its length (-1 when not found).
  char m_values[kMaxNames][kValueRoom + 1];
  int m_lengths[kMaxNames];
};
