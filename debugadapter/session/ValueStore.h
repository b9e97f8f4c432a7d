// The values of the current stop that the editor may name again: the
// evaluated expressions of one frame with their value trees (owned here),
// and the variable references handed out for the nodes of those trees that
// expand. How a node is shown (its value and type texts) and listed (its
// children) is written here too, since showing a node that expands gives it
// a reference.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "DapRecords.h"

struct StoredValue;

// The text the editor sees for a value the adapter cannot show: one of a
// kind it has no rendering for, or one a fetch found nothing for (a
// listing that found nothing shows it as the name and type too).
// Spelled as the interpreter itself spells it ("unknow"), so that the editor
// shows one word for both: not a typo to correct.
inline constexpr char kUnknownValue[] = "unknow";

// The access path of a node of a value tree behind one variablesReference.
struct VariableRef {
  std::string path;
  StoredValue* node = nullptr;
};

// One evaluated expression of the current frame: its value tree (owned by
// the store) and the reference given to it, 0 for a value that does not
// expand.
struct EvaluateEntry {
  StoredValue* tree = nullptr;
  int variablesReference = 0;
};

class ValueStore {
 public:
  // Frees the evaluation results and forgets the references; the numbering
  // goes on.
  void Clear();

  // The frame (its id and stack level) that the values belong to.
  bool HoldsFrame(int frameId, int level) const {
    return frameId == m_evalFrameId && level == m_evalLevel;
  }
  void TakeFrame(int frameId, int level) {
    m_evalFrameId = frameId;
    m_evalLevel = level;
  }
  int Level() const { return m_evalLevel; }

  // The evaluation of `expression` kept for this frame; null when none.
  const EvaluateEntry* Cached(const std::string& expression) const;
  // Keeps `tree` (owned from now on) as the value of `expression`.
  void Cache(const std::string& expression, StoredValue* tree, int variablesReference);

  // The value text and type text of `node`; for a value that expands, a new
  // reference under which `path` and the node are remembered, unless
  // `noReference`. Returns the reference or 0.
  int FormatVariable(StoredValue* node, std::string& type, std::string& value,
                     const std::string& path, bool noReference);
  // The text of a Map key.
  static std::string FormatValueText(StoredValue* node);

  // The node and path behind `reference`; null when it names nothing.
  const VariableRef* Find(int reference) const;
  // How many references are remembered, and the number the next one takes.
  size_t References() const { return m_variables.size(); }
  int NextReference() const { return m_nextVariablesRef; }

  // Gives each child of ref's node (not null) to `each`, in order. With
  // `measuring` no reference is handed out: a child that expands shows the
  // number it would get, so that the listing done again for real writes
  // the same.
  void List(const VariableRef& ref, bool measuring,
            const std::function<void(const Variable&)>& each);

 private:
  // A new reference to `node` under `path` (only counted while a listing
  // measures).
  int NewReference(const std::string& path, StoredValue* node);

  int m_nextVariablesRef = 1;
  std::map<int, VariableRef> m_variables;
  std::map<std::string, EvaluateEntry> m_evaluateCache;
  int m_evalLevel = 0;
  int m_evalFrameId = 0;
  // A listing is measuring its answer: references are counted, not made.
  bool m_measuring = false;
};
