// One line of text for a stored tree: like the decoded dump, with "~" in
// front of an unloaded container.
#pragma once

#include <cstdio>
#include <string>

#include "StoredValue.h"

// Walks a stored tree by recursion into one string that tests compare whole, so a change of
// spelling here changes their expected texts. The kind alone picks the cast, so it must match the
// node's real type, and neither the node nor a child may be null. The number after a container's
// name is its stored size, not the count of children held.
inline std::string Dump(const StoredValue* v) {
  char buf[64];
  std::string un = v->loaded ? "" : "~";
  switch (v->kind) {
    case DV_NONE:
      return "none";
    case DV_INT:
      return "int " + std::to_string(v->value.i);
    case DV_BOOL:
      return "bool " + std::to_string(v->value.i);
    case DV_UINT:
      return "uint " + std::to_string(v->value.u);
    case DV_INT64:
      return "int64 " + std::to_string(v->value.l);
    case DV_FLOAT:
      // Nine significant digits tell any two floats apart, so 0.1f shows as 0.100000001.
      snprintf(buf, sizeof buf, "float %.9g", v->value.f);
      return buf;
    case DV_STRING:
      return "string \"" + v->text + "\"";
    case DV_FUNCTION:
      return "function " + v->text;
    case DV_MAP: {
      const StoredMap* m = static_cast<const StoredMap*>(v);
      std::string out = un + "map " + std::to_string(m->size);
      // An unloaded map without entries stops here as "~map 3", while a loaded empty one goes on
      // to "map 0 {}".
      if (!m->loaded && m->values.empty()) return out;
      out += " {";
      for (size_t i = 0; i < m->values.size(); ++i)
        out += (i ? ", " : "") + std::to_string(m->ids[i]) + ": " + Dump(m->keys[i]) + " => " +
               Dump(m->values[i]);
      return out + "}";
    }
    case DV_ARRAY:
    case DV_LIST: {
      const StoredArray* a = static_cast<const StoredArray*>(v);
      std::string out = un + (v->kind == DV_ARRAY ? "array " : "list ") + std::to_string(a->size);
      if (!a->loaded && a->items.empty()) return out;
      out += " [";
      for (size_t i = 0; i < a->items.size(); ++i) out += (i ? ", " : "") + Dump(a->items[i]);
      return out + "]";
    }
    case DV_CLASS: {
      const StoredClass* c = static_cast<const StoredClass*>(v);
      std::string out = un + "class " + c->className;
      if (!c->loaded && c->members.empty()) return out;
      out += " {";
      for (size_t i = 0; i < c->members.size(); ++i)
        out += (i ? ", " : "") + c->memberNames[i] + ": " + Dump(c->members[i]);
      return out + "}";
    }
    case DV_BYTEARRAY: {
      const StoredByteArray* b = static_cast<const StoredByteArray*>(v);
      std::string out = un + "bytearray max=" + std::to_string(b->maxLen) +
                        " read=" + std::to_string(b->readPos) +
                        " write=" + std::to_string(b->writePos) +
                        (b->isLittleEndian ? " le" : " be");
      // Null data prints the length instead of brackets, so missing bytes differ from an empty
      // list.
      if (!b->data) return out + " len=" + std::to_string(b->dataLen);
      out += " [";
      for (int i = 0; i < b->dataLen; ++i) out += (i ? "," : "") + std::to_string(b->data[i]);
      return out + "]";
    }
  }
  // Reached by a kind that has no case above; its number shows in the failed comparison.
  return "kind " + std::to_string(v->kind);
}
