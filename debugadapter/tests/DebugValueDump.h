// One line of text for a decoded value, so that decoder cases compare as
// strings: scalars as "int 5", containers with their announced count and,
// when they came, their items in braces.
#pragma once

#include <cstdio>
#include <string>

#include "DebugValue.h"
#include "IDebugObjects.h"

// Containers print their items by calling this again, so the recursion goes as deep as the value
// is nested. The value must not be null; it is only read and stays with the caller.
inline std::string Dump(const DebugValue* v) {
  char buf[64];
  switch (v->kind) {
    case DV_NONE:
      return "none";
    case DV_INT:
      return "int " + std::to_string(v->payload.i);
    case DV_BOOL:
      // Prints the stored number and not true or false, so a 7 from the wire shows as "bool 7".
      return "bool " + std::to_string(v->payload.i);
    case DV_UINT:
      return "uint " + std::to_string(v->payload.u);
    case DV_INT64:
      return "int64 " + std::to_string(v->payload.l);
    case DV_FLOAT:
      snprintf(buf, sizeof buf, "float %g", v->payload.f);
      return buf;
    case DV_STRING:
      return "string \"" + std::string(v->payload.text) + "\"";
    case DV_FUNCTION:
      return "function " + std::string(v->payload.text);
    case DV_JSON:
      return "json " + std::string(v->payload.text);
    case DV_JSON_TEXT:
      return "jsontext " + std::string(v->payload.text);
    case DV_MAP: {
      IDebugMap* m = v->AsMap();
      // This is the announced count, which may differ from the number of items that follow: a list
      // cut short can read "array 3 [int 1, int 0]".
      std::string out = "map " + std::to_string(m->GetCount());
      if (!m->HasContents()) return out;
      out += " {";
      int64_t id;
      DebugValue *key, *value;
      // Runs until GetItem refuses the index and not up to the count, so a huge or negative count
      // costs nothing.
      for (int i = 0; m->GetItem(i, &id, &key, &value); ++i)
        out += (i ? ", " : "") + std::to_string(id) + ": " + Dump(key) + " => " + Dump(value);
      return out + "}";
    }
    case DV_ARRAY:
    case DV_LIST: {
      IDebugArray* a = v->AsArray();
      // Both kinds share this branch: one of the two pointers is null, and every choice below
      // depends on a being null for a list.
      IDebugList* l = v->AsList();
      int count = a ? a->GetCount() : l->GetCount();
      bool contents = a ? a->HasContents() : l->HasContents();
      std::string out = (a ? "array " : "list ") + std::to_string(count);
      if (!contents) return out;
      out += " [";
      DebugValue* item;
      for (int i = 0; a ? a->GetItem(i, &item) : l->GetItem(i, &item); ++i)
        out += (i ? ", " : "") + Dump(item);
      return out + "]";
    }
    case DV_CLASS: {
      IDebugClass* c = v->AsClass();
      std::string out =
          "class " + std::string(c->GetClassName()) + " " + std::to_string(c->GetCount());
      if (!c->HasContents()) return out;
      out += " {";
      DebugValue* member;
      // A member whose name never arrived prints with an empty one, as in "class C 2 {: int 1, :
      // int 2}".
      for (int i = 0; c->GetMember(i, &member); ++i)
        out += (i ? ", " : "") + std::string(c->GetMemberName(i)) + ": " + Dump(member);
      return out + "}";
    }
    case DV_BYTEARRAY: {
      IDebugByteArray* b = v->AsByteArray();
      std::string out = "bytearray max=" + std::to_string(b->GetMaxLen()) +
                        " read=" + std::to_string(b->GetReadPos()) +
                        " write=" + std::to_string(b->GetWritePos()) +
                        (b->IsLittleEndian() ? " le" : " be");
      // Without data the length stands in place of the bytes, which keeps this apart from an empty
      // pair of brackets.
      if (!b->GetData()) return out + " len=" + std::to_string(b->GetDataLen());
      out += " [";
      for (int i = 0; i < b->GetDataLen(); ++i)
        out += (i ? "," : "") + std::to_string(b->GetData()[i]);
      return out + "]";
    }
  }
  // Reached by a kind with no case above, which shows as its number.
  return "kind " + std::to_string(v->kind);
}
