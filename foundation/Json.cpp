// JSON values, their copies and the tree handle.
#include "Json.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Where no memory is left for the list of what is still to be freed:
// frees `node` and what lies under it by recursion, down to a depth that
// the stack bears. A failed allocation must not end the program from a
// destructor: what lies deeper stays unfreed.
void DeleteNested(JsonObject* node, int depth) {
  const int kDepth = 1000;
  if (depth > kDepth) return;
  if (node->m_type == JSON_MAP) {
    auto* map = static_cast<JsonObjectMap*>(node);
    for (auto& member : map->m_map)
      if (member.second) DeleteNested(member.second, depth + 1);
    map->m_map.clear();
  } else if (node->m_type == JSON_ARR) {
    auto* arr = static_cast<JsonObjectArr*>(node);
    for (JsonObject* element : arr->m_array)
      if (element) DeleteNested(element, depth + 1);
    arr->m_array.clear();
  }
  delete node;  // childless now: its destructor frees nothing more
}

// Puts `child` on the list of what is still to be freed, or frees it at
// once when the list cannot grow.
void Pend(JsonObject* child, std::vector<JsonObject*>& pending) {
  try {
    pending.push_back(child);
  } catch (const std::bad_alloc&) {
    DeleteNested(child, 0);
  }
}

// Moves the children of a container into `pending` and leaves the container
// empty, so that deleting it frees nothing more. Freeing a tree this way
// takes no stack per level of nesting.
void TakeChildren(JsonObject* node, std::vector<JsonObject*>& pending) {
  if (node->m_type == JSON_MAP) {
    auto* map = static_cast<JsonObjectMap*>(node);
    for (auto& member : map->m_map)
      if (member.second) Pend(member.second, pending);
    map->m_map.clear();
  } else if (node->m_type == JSON_ARR) {
    auto* arr = static_cast<JsonObjectArr*>(node);
    for (JsonObject* element : arr->m_array)
      if (element) Pend(element, pending);
    arr->m_array.clear();
  }
}

void DeleteAll(std::vector<JsonObject*>& pending) {
  while (!pending.empty()) {
    JsonObject* node = pending.back();
    pending.pop_back();
    TakeChildren(node, pending);
    delete node;
  }
}

// A new value of the same kind and payload as `src`; containers come back
// empty. Null for an unknown kind code.
JsonObject* ShallowCopy(JsonObject* src) {
  switch (src->m_type) {
    case JSON_NULL:
      return new JsonObject();
    case JSON_NUMBER: {
      auto* n = new JsonObjectNumber();
      auto* s = static_cast<JsonObjectNumber*>(src);
      n->m_isDouble = s->m_isDouble;
      n->m_number = s->m_number;
      return n;
    }
    case JSON_STRING: {
      auto* n = new JsonObjectString();
      const char* text = src->AsString();
      n->m_string = text ? text : "";  // a copy ends at the first NUL byte
      return n;
    }
    case JSON_BOOL: {
      auto* n = new JsonObjectBool();
      n->m_bool = src->AsBool();
      return n;
    }
    case JSON_MAP:
      return new JsonObjectMap();
    case JSON_ARR:
      return new JsonObjectArr();
  }
  return nullptr;
}

// A detached deep copy of `src` that leaves out `skip` wherever it stands in
// `src`, and members or elements of an unknown kind. Iterative, so the depth
// of `src` costs heap only; and since nothing is attached to the receiver
// before the copy is complete, copying a tree that holds the receiver always
// ends.
JsonObject* DetachedCopy(JsonObject* src, const JsonObject* skip) {
  if (!src || src == skip) return nullptr;
  JsonObject* top = ShallowCopy(src);
  if (!top) return nullptr;
  std::vector<std::pair<JsonObject*, JsonObject*>> work;  // source, copy
  work.emplace_back(src, top);
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    if (from->m_type == JSON_MAP) {
      auto& dst = static_cast<JsonObjectMap*>(to)->m_map;
      for (auto& member : static_cast<JsonObjectMap*>(from)->m_map) {
        if (!member.second || member.second == skip) continue;
        JsonObject* copy = ShallowCopy(member.second);
        if (!copy) continue;
        dst.emplace_hint(dst.end(), member.first, copy);
        work.emplace_back(member.second, copy);
      }
    } else if (from->m_type == JSON_ARR) {
      auto& dst = static_cast<JsonObjectArr*>(to)->m_array;
      for (JsonObject* element : static_cast<JsonObjectArr*>(from)->m_array) {
        if (!element || element == skip) continue;
        JsonObject* copy = ShallowCopy(element);
        if (!copy) continue;
        dst.push_back(copy);
        work.emplace_back(element, copy);
      }
    }
  }
  return top;
}

JsonObjectNumber* NewInt(long long value) {
  auto* n = new JsonObjectNumber();
  n->SetLong(value);
  return n;
}

JsonObjectNumber* NewDouble(double value) {
  auto* n = new JsonObjectNumber();
  n->SetDouble(value);
  return n;
}

JsonObjectString* NewString(std::string& text) {
  auto* s = new JsonObjectString();
  s->m_string = std::move(text);
  return s;
}

JsonObjectBool* NewBool(bool value) {
  auto* b = new JsonObjectBool();
  b->m_bool = value;
  return b;
}

}  // namespace

// ---- JsonObject ----------------------------------------------------------

bool JsonObject::IsNull() { return m_type == JSON_NULL; }

bool JsonObject::AddJsonObject(std::string key, JsonObject* child) {
  delete child;  // a value that cannot be held is freed at once
  return false;
}

void JsonObject::PushJsonObj(JsonObject* child) { delete child; }

// ---- scalars ---------------------------------------------------------------

bool JsonObjectNumber::SetInt(int value) { return SetLong(value); }

bool JsonObjectNumber::SetDouble(double value) {
  m_number.d = value;
  m_isDouble = true;
  return true;
}

bool JsonObjectNumber::SetLong(long long value) {
  m_number.i = value;
  m_isDouble = false;
  return true;
}

bool JsonObjectString::SetString(std::string text) {
  m_string = std::move(text);
  return true;
}

bool JsonObjectBool::SetBool(bool value) {
  m_bool = value;
  return true;
}

// ---- JsonObjectMap -----------------------------------------------------------

JsonObjectMap::~JsonObjectMap() {
  std::vector<JsonObject*> pending;
  TakeChildren(this, pending);
  DeleteAll(pending);
}

JsonObject* JsonObjectMap::GetValue(const char* key) {
  if (!key) return nullptr;
  auto it = m_map.find(key);
  return it == m_map.end() ? nullptr : it->second;
}

bool JsonObjectMap::AddJsonObject(std::string key, JsonObject* child) {
  if (!child) return false;
  auto it = m_map.lower_bound(key);
  if (it != m_map.end() && it->first == key) {
    delete child;  // the present member stays
    return false;
  }
  try {
    m_map.emplace_hint(it, std::move(key), child);
  } catch (...) {
    delete child;  // no memory for the member: the child is not lost
    throw;
  }
  return true;
}

JsonObject* JsonObjectMap::Adopt(std::string& key, JsonObject* value) {
  // Through the virtual table, as every insertion goes.
  return AddJsonObject(std::move(key), value) ? value : nullptr;
}

JsonObject* JsonObjectMap::AddString(std::string key, std::string text) {
  return Adopt(key, NewString(text));
}

JsonObject* JsonObjectMap::AddInt(std::string key, int value) { return Adopt(key, NewInt(value)); }

JsonObject* JsonObjectMap::AddDouble(std::string key, double value) {
  return Adopt(key, NewDouble(value));
}

JsonObject* JsonObjectMap::AddLong(std::string key, long long value) {
  return Adopt(key, NewInt(value));
}

JsonObject* JsonObjectMap::AddBool(std::string key, bool value) {
  return Adopt(key, NewBool(value));
}

JsonObject* JsonObjectMap::AddObject(std::string key) { return Adopt(key, new JsonObjectMap()); }

JsonObject* JsonObjectMap::AddArray(std::string key) { return Adopt(key, new JsonObjectArr()); }

JsonObject* JsonObjectMap::AddOtherJson(std::string key, JsonObject* other) {
  if (!other || other == this || other->m_type > JSON_ARR) return nullptr;
  if (m_map.count(key)) return nullptr;  // refused anyway: spare the copy
  return Adopt(key, DetachedCopy(other, this));
}

// ---- JsonObjectArr -----------------------------------------------------------

JsonObjectArr::~JsonObjectArr() {
  std::vector<JsonObject*> pending;
  TakeChildren(this, pending);
  DeleteAll(pending);
}

JsonObject* JsonObjectArr::GetArrayValue(unsigned index) {
  return index < m_array.size() ? m_array[index] : nullptr;
}

void JsonObjectArr::PushJsonObj(JsonObject* child) {
  if (!child) return;
  try {
    m_array.push_back(child);
  } catch (...) {
    delete child;  // no memory for the element: the child is not lost
    throw;
  }
}

JsonObject* JsonObjectArr::Append(JsonObject* value) {
  PushJsonObj(value);
  return value;
}

JsonObject* JsonObjectArr::PushString(std::string text) { return Append(NewString(text)); }

JsonObject* JsonObjectArr::PushInt(int value) { return Append(NewInt(value)); }

JsonObject* JsonObjectArr::PushDouble(double value) { return Append(NewDouble(value)); }

JsonObject* JsonObjectArr::PushLong(long long value) { return Append(NewInt(value)); }

JsonObject* JsonObjectArr::PushBool(bool value) { return Append(NewBool(value)); }

JsonObject* JsonObjectArr::PushObject() { return Append(new JsonObjectMap()); }

JsonObject* JsonObjectArr::PushArray() { return Append(new JsonObjectArr()); }

JsonObject* JsonObjectArr::PushOtherJson(JsonObject* other) {
  if (!other || other == this || other->m_type > JSON_ARR) return nullptr;
  return Append(DetachedCopy(other, this));
}

// ---- JsonRoot ----------------------------------------------------------------

JsonRoot::JsonRoot() : m_pRefCount(new int(1)), m_pRoot(nullptr) {}

JsonRoot::JsonRoot(JsonObject* root) : m_pRefCount(nullptr), m_pRoot(root) {
  try {
    m_pRefCount = new int(1);
  } catch (...) {
    delete root;  // owned from the call on, even when no counter can be had
    throw;
  }
}

JsonRoot::JsonRoot(const JsonRoot& other) : m_pRefCount(other.m_pRefCount), m_pRoot(other.m_pRoot) {
  ++*m_pRefCount;
}

JsonRoot& JsonRoot::operator=(const JsonRoot& other) {
  if (m_pRefCount != other.m_pRefCount) {
    ++*other.m_pRefCount;
    Release();
    m_pRefCount = other.m_pRefCount;
    m_pRoot = other.m_pRoot;
  }
  return *this;
}

JsonRoot::~JsonRoot() { Release(); }

void JsonRoot::Release() {
  if (--*m_pRefCount <= 0) {
    delete m_pRoot;
    delete m_pRefCount;
  }
  m_pRefCount = nullptr;
  m_pRoot = nullptr;
}

// ---- makers --------------------------------------------------------------------

bool JsonText(JsonObject* value, std::string& out) {
  if (!value || value->m_type != JSON_STRING) return false;
  // By length: a text may hold NUL bytes ("\u0000" in the message).
  out = static_cast<JsonObjectString*>(value)->m_string;
  return true;
}

bool JsonTakeText(JsonObject* value, std::string& out) {
  if (!value || value->m_type != JSON_STRING) return false;
  std::string& text = static_cast<JsonObjectString*>(value)->m_string;
  out = std::move(text);
  text.clear();
  return true;
}

int JsonInt(JsonObject* value) {
  if (!value || value->m_type != JSON_NUMBER) return 0;
  auto* number = static_cast<JsonObjectNumber*>(value);
  if (number->IsDouble()) {
    double d = number->AsDouble();
    // Written so that NaN fails both tests.
    if (!(d >= (double)INT_MIN && d <= (double)INT_MAX)) return 0;
    return (int)d;
  }
  long long i = number->AsLong();
  return i >= INT_MIN && i <= INT_MAX ? (int)i : 0;
}

int JsonIntMember(JsonObject* object, const char* key) {
  return JsonInt(object ? object->GetValue(key) : nullptr);
}

bool JsonIsInt(JsonObject* value, int& out) {
  if (!value || value->m_type != JSON_NUMBER) return false;
  auto* number = static_cast<JsonObjectNumber*>(value);
  if (number->IsDouble()) {
    double d = number->AsDouble();
    // Written so that NaN fails both tests.
    if (!(d >= (double)INT_MIN && d <= (double)INT_MAX) || d != (double)(long long)d) return false;
    out = (int)d;
    return true;
  }
  long long i = number->AsLong();
  if (i < INT_MIN || i > INT_MAX) return false;
  out = (int)i;
  return true;
}

JsonRoot Json::CreateEmptyJson() { return JsonRoot(new JsonObjectMap()); }

JsonRoot Json::CreateEmptyArray() { return JsonRoot(new JsonObjectArr()); }
