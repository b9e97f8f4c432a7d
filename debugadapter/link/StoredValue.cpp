/*
 * Builds trees of nodes from JSON values and from decoded debug values, completes them later and
 * frees them. FromJson and Copy recurse with a depth that grows by one per level, and both take
 * their nodes from NewNode, so that a node's C++ type follows from its kind. Copy passes JSON
 * content on to FromJson at its own depth, which puts a mixed tree under one limit.
 * MergeDebugValue fills a container that Copy left unloaded, through the same Append helpers. The
 * caller owns the tree it gets, until FreeStoredValue takes it apart by kind.
 */
#include "StoredValue.h"

#include <cstring>

#include "IDebugObjects.h"
#include "Json.h"

namespace {

// The allocated type must agree with the kind: the casts here and the deletes in FreeStoredValue
// go by kind alone, and StoredValue has no virtual destructor to correct a mismatch. A new
// container shape needs a case in both places.
StoredValue* NewNode(int kind) {
  switch (kind) {
    case DV_MAP: {
      StoredMap* m = new StoredMap();
      m->kind = kind;
      return m;
    }
    case DV_ARRAY:
    case DV_LIST: {
      StoredArray* a = new StoredArray();
      a->kind = kind;
      return a;
    }
    case DV_CLASS: {
      StoredClass* c = new StoredClass();
      c->kind = kind;
      return c;
    }
    case DV_BYTEARRAY: {
      StoredByteArray* b = new StoredByteArray();
      b->kind = kind;
      return b;
    }
    default: {
      StoredValue* v = new StoredValue();
      v->kind = kind;
      return v;
    }
  }
}

// An announced count as a size: a negative one is an empty container.
uint32_t AnnouncedSize(int count) { return count > 0 ? (uint32_t)count : 0; }

StoredValue* FromJson(JsonObject* json, int depth) {
  // The root has depth 0, so nodes at depth kMaxValueDepth are still kept and the level below them
  // is cut. A null child gives a node too, so a parent's vectors get no null entry from here.
  if (!json || depth > kMaxValueDepth) return NewNode(DV_NONE);
  switch (json->m_type) {
    case JSON_NUMBER: {
      JsonObjectNumber* n = static_cast<JsonObjectNumber*>(json);
      if (n->IsDouble()) {
        StoredValue* v = NewNode(DV_FLOAT);
        // Narrowing rounds to the nearest float: 16777217.0 is stored as 16777216.
        v->value.f = (float)n->AsDouble();
        return v;
      }
      StoredValue* v = NewNode(DV_INT64);
      v->value.l = n->AsLong();
      return v;
    }
    case JSON_STRING: {
      StoredValue* v = NewNode(DV_STRING);
      const char* s = json->AsString();
      if (s) v->text = s;
      return v;
    }
    case JSON_BOOL: {
      StoredValue* v = NewNode(DV_BOOL);
      v->value.i = json->AsBool() ? 1 : 0;
      return v;
    }
    case JSON_MAP: {
      StoredMap* m = static_cast<StoredMap*>(NewNode(DV_MAP));
      for (auto& member : static_cast<JsonObjectMap*>(json)->m_map) {
        StoredValue* key = NewNode(DV_STRING);
        key->text = member.first;
        m->ids.push_back(0);
        m->keys.push_back(key);
        m->values.push_back(FromJson(member.second, depth + 1));
      }
      // Set last, from what was appended; the node keeps the `loaded` = true it was made with, so
      // no merge will touch it.
      m->size = (uint32_t)m->values.size();
      return m;
    }
    case JSON_ARR: {
      StoredArray* a = static_cast<StoredArray*>(NewNode(DV_ARRAY));
      for (JsonObject* element : static_cast<JsonObjectArr*>(json)->m_array)
        a->items.push_back(FromJson(element, depth + 1));
      a->size = (uint32_t)a->items.size();
      return a;
    }
    default:
      return NewNode(DV_NONE);
  }
}

// Declared ahead because Copy and the Append helpers below call each other.
StoredValue* Copy(const DebugValue* value, int depth);

// Appends copies of a map's entries, stopping at the first failed fetch.
void AppendEntries(IDebugMap* from, StoredMap* to, int depth) {
  for (int i = 0; i < from->GetCount(); ++i) {
    int64_t id = 0;
    DebugValue* key = nullptr;
    DebugValue* value = nullptr;
    // Nothing is pushed before the fetch succeeds, so the three vectors keep equal lengths. After
    // a break they are shorter than the announced `size`.
    if (!from->GetItem(i, &id, &key, &value)) break;
    to->ids.push_back(id);
    to->keys.push_back(Copy(key, depth + 1));
    to->values.push_back(Copy(value, depth + 1));
  }
}

// Appends copies of the items of an array or a list (both read alike).
template <class Items>
void AppendItems(Items* from, StoredArray* to, int depth) {
  for (int i = 0; i < from->GetCount(); ++i) {
    DebugValue* item = nullptr;
    if (!from->GetItem(i, &item)) break;
    to->items.push_back(Copy(item, depth + 1));
  }
}

// A class node has no announced size, so after a failed fetch its two vectors simply end at the
// last member that came.
void AppendMembers(IDebugClass* from, StoredClass* to, int depth) {
  for (int i = 0; i < from->GetCount(); ++i) {
    to->memberNames.push_back(from->GetMemberName(i));
    DebugValue* member = nullptr;
    if (!from->GetMember(i, &member)) {
      to->memberNames.pop_back();  // names and members stay parallel
      break;
    }
    to->members.push_back(Copy(member, depth + 1));
  }
}

// Fills an array node from an array or a list: announced size, and the
// items when they came.
template <class Items>
void FillArray(Items* from, StoredArray* to, int depth) {
  // Set before the contents are looked at, so that an unloaded node can still tell how many items
  // there are.
  to->size = AnnouncedSize(from->GetCount());
  if (!from->HasContents()) return;
  // Stays true even if a fetch then fails partway, so a later merge does not append the first
  // items a second time.
  to->loaded = true;
  AppendItems(from, to, depth);
}

StoredValue* FromJsonText(const char* text, int depth) {
  // `root` is local, while the tree outlives it: FromJson copies strings and numbers into its
  // nodes and keeps no pointer into the JSON.
  JsonRoot root = Json::CreateJson(text ? text : "");
  return FromJson(root.m_pRoot, depth);
}

StoredValue* Copy(const DebugValue* value, int depth) {
  if (!value || depth > kMaxValueDepth) return NewNode(DV_NONE);
  switch (value->kind) {
    case DV_INT:
    case DV_FLOAT:
    case DV_BOOL:
    case DV_UINT: {
      StoredValue* v = NewNode(value->kind);
      // One 32-bit copy serves all four kinds, since i, u and f share their storage in the node's
      // union. The float 1.0 travels as the bits 0x3F800000 and is read back through `f`.
      v->value.u = value->payload.u;
      return v;
    }
    case DV_INT64: {
      StoredValue* v = NewNode(value->kind);
      v->value.l = value->payload.l;
      return v;
    }
    case DV_STRING:
    case DV_FUNCTION: {
      StoredValue* v = NewNode(value->kind);
      if (value->payload.text) v->text = value->payload.text;
      return v;
    }
    case DV_MAP: {
      IDebugMap* from = value->AsMap();
      StoredMap* m = static_cast<StoredMap*>(NewNode(DV_MAP));
      m->size = AnnouncedSize(from->GetCount());
      m->loaded = from->HasContents();
      // Without contents the node keeps its size and stays unloaded, which is the state
      // MergeDebugValue looks for.
      if (m->loaded) AppendEntries(from, m, depth);
      return m;
    }
    case DV_ARRAY:
    case DV_LIST: {
      StoredArray* a = static_cast<StoredArray*>(NewNode(value->kind));
      // NewNode gives a loaded node and FillArray can only set the flag, so it has to be cleared
      // first.
      a->loaded = false;
      if (value->kind == DV_ARRAY)
        FillArray(value->AsArray(), a, depth);
      else
        FillArray(value->AsList(), a, depth);
      return a;
    }
    case DV_CLASS: {
      IDebugClass* from = value->AsClass();
      StoredClass* c = static_cast<StoredClass*>(NewNode(DV_CLASS));
      c->className = from->GetClassName();
      c->loaded = from->HasContents();
      if (c->loaded) AppendMembers(from, c, depth);
      return c;
    }
    case DV_BYTEARRAY: {
      IDebugByteArray* from = value->AsByteArray();
      StoredByteArray* b = static_cast<StoredByteArray*>(NewNode(DV_BYTEARRAY));
      b->maxLen = from->GetMaxLen();
      b->readPos = from->GetReadPos();
      b->writePos = from->GetWritePos();
      b->isLittleEndian = from->IsLittleEndian();
      const unsigned char* data = from->GetData();
      int len = from->GetDataLen();
      // With no data or a length below 1 the node keeps its null pointer and `dataLen` 0, and
      // neither the allocation nor memcpy sees a bad length.
      if (data && len >= 1) {
        b->data = new unsigned char[len];
        memcpy(b->data, data, len);
        b->dataLen = len;
      }
      return b;
    }
    case DV_JSON:
    case DV_JSON_TEXT:
      // The depth is passed on without adding one, because the JSON root takes this node's place:
      // for a text at depth 2 the root is at 2 and its members at 3.
      return FromJsonText(value->payload.text, depth);
    default:
      return NewNode(DV_NONE);
  }
}

bool IsArrayKind(int kind) { return kind == DV_ARRAY || kind == DV_LIST; }

}  // namespace

StoredValue* JsonToStoredValue(JsonObject* json) { return FromJson(json, 0); }

StoredValue* CopyDebugValue(const DebugValue* value) { return Copy(value, 0); }

StoredValue* MergeDebugValue(const DebugValue* reply, StoredValue* node) {
  // The loaded check keeps a second reply from appending the same children again, as the helpers
  // below add to the vectors without clearing them.
  if (!reply || !node || node->loaded) return node;
  if (reply->kind == DV_MAP && node->kind == DV_MAP) {
    IDebugMap* from = reply->AsMap();
    StoredMap* m = static_cast<StoredMap*>(node);
    m->size = AnnouncedSize(from->GetCount());
    if (from->HasContents()) {
      m->loaded = true;
      // The depth starts again at 0 for each merge, so the limit holds for one reply and not for
      // the whole tree it is hung into.
      AppendEntries(from, m, 0);
    }
  } else if (IsArrayKind(reply->kind) && IsArrayKind(node->kind)) {
    StoredArray* a = static_cast<StoredArray*>(node);
    if (reply->kind == DV_ARRAY)
      FillArray(reply->AsArray(), a, 0);
    else
      FillArray(reply->AsList(), a, 0);
  } else if (reply->kind == DV_CLASS && node->kind == DV_CLASS) {
    IDebugClass* from = reply->AsClass();
    StoredClass* c = static_cast<StoredClass*>(node);
    c->loaded = true;
    c->className = from->GetClassName();
    AppendMembers(from, c, 0);
  } else {
    return node;  // another shape: the node stays as it was
  }
  // Changes something only between Array and List. Both are a StoredArray, so the kind still names
  // the type that was allocated.
  node->kind = reply->kind;
  return node;
}

size_t FreeStoredValue(StoredValue* node) {
  // With a list of its own in place of recursion: merges can stack trees
  // deeper than any one reply.
  size_t freed = 0;
  std::vector<StoredValue*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    StoredValue* n = pending.back();
    pending.pop_back();
    if (!n) continue;
    ++freed;
    switch (n->kind) {
      case DV_MAP: {
        StoredMap* m = static_cast<StoredMap*>(n);
        // Children are put on the list before their parent is deleted, as its vectors go with it.
        // A map with one entry counts as 3 nodes: the map, the key and the value.
        pending.insert(pending.end(), m->keys.begin(), m->keys.end());
        pending.insert(pending.end(), m->values.begin(), m->values.end());
        delete m;
        break;
      }
      case DV_ARRAY:
      case DV_LIST: {
        StoredArray* a = static_cast<StoredArray*>(n);
        pending.insert(pending.end(), a->items.begin(), a->items.end());
        delete a;
        break;
      }
      case DV_CLASS: {
        StoredClass* c = static_cast<StoredClass*>(n);
        pending.insert(pending.end(), c->members.begin(), c->members.end());
        delete c;
        break;
      }
      case DV_BYTEARRAY: {
        StoredByteArray* b = static_cast<StoredByteArray*>(n);
        delete[] b->data;
        delete b;
        break;
      }
      default:
        delete n;
        break;
    }
  }
  return freed;
}
