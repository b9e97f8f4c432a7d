// The JSON value tree, its handle and its text form.
//
// Every kind of value answers every operation: what a kind does not have it
// answers with null, 0, false or an empty text, so callers may ask any value
// anything and test the result. A container owns its children; a whole tree
// is owned by its JsonRoot handle.
#pragma once

#include <map>
#include <string>
#include <vector>

enum JsonType {
  JSON_NULL = 0,
  JSON_NUMBER = 1,
  JSON_STRING = 2,
  JSON_BOOL = 3,
  JSON_MAP = 4,
  JSON_ARR = 5,
};

// The base of every value, and itself the JSON null value. The order of the
// virtual operations is part of the interface and must not be rearranged.
class JsonObject {
 public:
  JsonObject() : m_type(JSON_NULL) {}
  virtual ~JsonObject() {}

  virtual JsonObject* GetArrayValue(unsigned index) { return nullptr; }
  virtual JsonObject* GetValue(const char* key) { return nullptr; }
  virtual const char* AsString() { return nullptr; }
  virtual int AsInt() { return 0; }
  virtual long long AsLong() { return 0; }
  virtual double AsDouble() { return 0.0; }
  virtual bool AsBool() { return false; }
  virtual bool IsNull();
  virtual int Size() { return 0; }

  virtual bool SetString(std::string text) { return false; }
  virtual bool SetInt(int value) { return false; }
  virtual bool SetDouble(double value) { return false; }
  virtual bool SetLong(long long value) { return false; }
  virtual bool SetBool(bool value) { return false; }

  virtual JsonObject* AddString(std::string key, std::string text) { return nullptr; }
  virtual JsonObject* AddInt(std::string key, int value) { return nullptr; }
  virtual JsonObject* AddDouble(std::string key, double value) { return nullptr; }
  virtual JsonObject* AddLong(std::string key, long long value) { return nullptr; }
  virtual JsonObject* AddBool(std::string key, bool value) { return nullptr; }
  virtual JsonObject* AddObject(std::string key) { return nullptr; }
  virtual JsonObject* AddArray(std::string key) { return nullptr; }
  virtual JsonObject* AddOtherJson(std::string key, JsonObject* other) { return nullptr; }

  virtual JsonObject* PushString(std::string text) { return nullptr; }
  virtual JsonObject* PushInt(int value) { return nullptr; }
  virtual JsonObject* PushDouble(double value) { return nullptr; }
  virtual JsonObject* PushLong(long long value) { return nullptr; }
  virtual JsonObject* PushBool(bool value) { return nullptr; }
  virtual JsonObject* PushObject() { return nullptr; }
  virtual JsonObject* PushArray() { return nullptr; }
  virtual JsonObject* PushOtherJson(JsonObject* other) { return nullptr; }

  virtual JsonObject* operator[](unsigned index) { return GetArrayValue(index); }
  // Takes ownership of `child` in every case: a child that is not stored
  // is deleted at once.
  virtual bool AddJsonObject(std::string key, JsonObject* child);
  virtual void PushJsonObj(JsonObject* child);
  virtual std::string ToString() { return std::string(); }

  JsonType m_type;

 protected:
  explicit JsonObject(JsonType type) : m_type(type) {}

 private:
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;
};

class JsonObjectNumber : public JsonObject {
 public:
  JsonObjectNumber() : JsonObject(JSON_NUMBER), m_isDouble(false) { m_number.i = 0; }

  int AsInt() override { return (int)m_number.i; }
  long long AsLong() override { return m_number.i; }
  double AsDouble() override { return m_number.d; }
  bool SetInt(int value) override;
  bool SetDouble(double value) override;
  bool SetLong(long long value) override;
  virtual bool IsDouble() { return m_isDouble; }

  bool m_isDouble;
  // One 8-byte slot, read as an integer or a double as m_isDouble says;
  // never converted between the two.
  union {
    long long i;
    double d;
  } m_number;
};

class JsonObjectString : public JsonObject {
 public:
  JsonObjectString() : JsonObject(JSON_STRING) {}

  const char* AsString() override { return m_string.c_str(); }
  bool SetString(std::string text) override;

  std::string m_string;
};

class JsonObjectBool : public JsonObject {
 public:
  JsonObjectBool() : JsonObject(JSON_BOOL), m_bool(false) {}

  bool AsBool() override { return m_bool; }
  bool SetBool(bool value) override;

  bool m_bool;
};

class JsonObjectMap : public JsonObject {
 public:
  JsonObjectMap() : JsonObject(JSON_MAP) {}
  ~JsonObjectMap() override;

  JsonObject* GetValue(const char* key) override;
  int Size() override { return (int)m_map.size(); }
  JsonObject* AddString(std::string key, std::string text) override;
  JsonObject* AddInt(std::string key, int value) override;
  JsonObject* AddDouble(std::string key, double value) override;
  JsonObject* AddLong(std::string key, long long value) override;
  JsonObject* AddBool(std::string key, bool value) override;
  JsonObject* AddObject(std::string key) override;
  JsonObject* AddArray(std::string key) override;
  JsonObject* AddOtherJson(std::string key, JsonObject* other) override;
  bool AddJsonObject(std::string key, JsonObject* child) override;

  // Members in ascending byte order of their keys.
  std::map<std::string, JsonObject*> m_map;

 private:
  JsonObject* Adopt(std::string& key, JsonObject* value);
};

class JsonObjectArr : public JsonObject {
 public:
  JsonObjectArr() : JsonObject(JSON_ARR) {}
  ~JsonObjectArr() override;

  JsonObject* GetArrayValue(unsigned index) override;
  int Size() override { return (int)m_array.size(); }
  JsonObject* PushString(std::string text) override;
  JsonObject* PushInt(int value) override;
  JsonObject* PushDouble(double value) override;
  JsonObject* PushLong(long long value) override;
  JsonObject* PushBool(bool value) override;
  JsonObject* PushObject() override;
  JsonObject* PushArray() override;
  JsonObject* PushOtherJson(JsonObject* other) override;
  void PushJsonObj(JsonObject* child) override;

  std::vector<JsonObject*> m_array;

 private:
  JsonObject* Append(JsonObject* value);
};

// The handle of one tree. Copies and assignments share the counter; the
// last handle to go frees the counter and the tree.
class JsonRoot {
 public:
  JsonRoot();
  // Takes ownership of `root` (which may be null).
  explicit JsonRoot(JsonObject* root);
  JsonRoot(const JsonRoot& other);
  JsonRoot& operator=(const JsonRoot& other);
  ~JsonRoot();

  int* m_pRefCount;
  JsonObject* m_pRoot;

 private:
  void Release();
};

// The reader's cursor: the next unread byte and the end of the text (where
// a NUL byte stands).
struct StrPoint {
  const char* cur;
  const char* end;
};

enum TokenType {
  TOKEN_OBJECT_BEGIN = 0,
  TOKEN_OBJECT_END = 1,
  TOKEN_ARRAY_BEGIN = 2,
  TOKEN_ARRAY_END = 3,
  TOKEN_STRING = 4,
  TOKEN_NUMBER = 5,
  TOKEN_COLON = 6,
  TOKEN_COMMA = 7,
  TOKEN_NULL = 8,
  TOKEN_TRUE = 9,
  TOKEN_FALSE = 10,
  TOKEN_END = 11,
};

// What the reader tells about where a text ends, beside the tree it built.
struct JsonEnding {
  // Whether the text's root container closes: false for a text that ends
  // inside a value (a message cut short) and for one with no container. A
  // text that closes its root but bends the grammar on the way is whole.
  bool whole = false;
  // In a text that is not whole, the value that the end of the text may
  // have cut short, which the tree holds as far as it went: the last scalar
  // read when no delimiter ("," "}" "]") followed it (a string without its
  // closing quote, a number or a literal that the end stops, and also one
  // that the end or bytes no JSON reads follow, since it may go on in bytes
  // the text does not hold); null when every value was delimited or the
  // text is whole.
  JsonObject* cut = nullptr;
};

enum WriteToken {
  WRITE_OBJECT_END = 0,
  WRITE_ARRAY_END = 1,
  WRITE_MEMBER = 2,
  WRITE_ELEMENT = 3,
};

// The text of a string value, whole by its length (NUL bytes included);
// false, leaving `out` as it was, when the value is absent or not a string.
bool JsonText(JsonObject* value, std::string& out);
// The same, moving the text out of the value, which is left empty: for a
// large text that is read once, a whole document.
bool JsonTakeText(JsonObject* value, std::string& out);

// The integer value of a number: a number within the range of int gives
// its value (a double truncated toward zero), anything else (null, a
// number out of range or not finite, a value of another kind) gives 0.
// Every integer that a message carries is read through these, never with
// AsInt, which reads the bits of a double as an integer.
int JsonInt(JsonObject* value);
// The same for the member `key` of `object` (which may be null).
int JsonIntMember(JsonObject* object, const char* key);
// Whether `value` is a number that is an integer within the range of int
// (2.0 is, 2.9 and 1e10 are not); its value in `out` when it is, `out`
// left as it was otherwise.
bool JsonIsInt(JsonObject* value, int& out);

class Json {
 public:
  static JsonRoot CreateEmptyJson();
  static JsonRoot CreateEmptyArray();
  // Lenient: builds what it can and stops quietly at the first thing it
  // cannot use, keeping what was built. The root is null when no "{" or
  // "[" came first.
  static JsonRoot CreateJson(const char* text);
  // The same tree, and in `ending` whether the text was whole.
  static JsonRoot CreateJson(const char* text, JsonEnding& ending);
  // As CreateJson, the root object holding only the members named in
  // `keep` (a list ended by null; null keeps every member): the value of
  // every other member of the root is passed over without being held, so
  // that a few members of a text far larger than the memory left can still
  // be read. Members deeper down are read as usual.
  static JsonRoot CreateJsonMembers(const char* text, const char* const* keep, JsonEnding& ending);
  // Compact text, object members in descending key order; "" for a null
  // root.
  static std::string CreateString(JsonRoot& root);

  // Building blocks of the reader and the writer.
  static void SkipSpace(StrPoint& p);
  static TokenType ReadToken(StrPoint& p);
  // Whether the string's closing quote came before the end.
  static bool ReadString(StrPoint& p, std::string& out);
  static void ReadNumber(StrPoint& p, double& slot, bool& isDouble);
  // Appends `text` as a JSON string: in quotes, with escapes, and with each
  // ill-formed UTF-8 sequence (each maximal subpart of one) written as
  // U+FFFD, so that every text written is valid UTF-8; well-formed text
  // passes byte for byte.
  static void WriteString(std::string& out, const std::string& text);
  // The same text written at `at`, which has room for at least
  // StringRoom(text.size()) bytes; returns one past the last byte written.
  static char* WriteString(char* at, const std::string& text);
  static constexpr size_t StringRoom(size_t length) { return 6 * length + 2; }
  static void WriteNumber(std::string& out, double slot, bool isDouble);
};
