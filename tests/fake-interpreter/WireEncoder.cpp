/*
 * Writes scenario values as wire bytes, all by appending to a string. The Put functions lay down
 * the primitive items, Head and Object wrap them into tagged values, and EncodeValue picks the
 * layout from the JSON type or from the key an object carries, calling itself for nested values.
 * Deep handles long nesting in loops instead, for both the "deep" and the "linked" kinds. Counts,
 * flags and raw bytes can be set by the scenario, so the output may be deliberately inconsistent.
 */
#include "WireEncoder.h"

#include <cstring>
#include <functional>
#include <vector>

#include "Json.h"

namespace fake {

// Shifting an unsigned copy keeps negative numbers well defined and the byte order independent of
// the host: 258 becomes 02 01 00 00.
void PutI32(std::string& out, int32_t v) {
  uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; ++i) out += (char)((u >> (8 * i)) & 0xff);
}

void PutI64(std::string& out, int64_t v) {
  uint64_t u = (uint64_t)v;
  for (int i = 0; i < 8; ++i) out += (char)((u >> (8 * i)) & 0xff);
}

// Sends the bit pattern, not a converted number: 1.0 goes out as 00 00 80 3f.
void PutF32(std::string& out, float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  PutI32(out, (int32_t)u);
}

// The length counts the NUL, so "ab" is 03 00 00 00 61 62 00 and an empty text still has length 1.
void PutText(std::string& out, const std::string& text) {
  PutI32(out, (int32_t)text.size() + 1);
  out += text;
  out += '\0';
}

// Unlike a text, a block has no terminator and its length is exact, so 0 is possible.
void PutBlock(std::string& out, const std::string& bytes) {
  PutI32(out, (int32_t)bytes.size());
  out += bytes;
}

// The length leaves out the 8 header bytes: a payload of 12 bytes makes a frame of 20.
std::string Frame(int32_t type, const std::string& payload) {
  std::string out;
  PutI32(out, (int32_t)payload.size());
  PutI32(out, type);
  return out + payload;
}

// Pairs digits as they come, so a blank may even fall inside a pair. Bytes completed before a bad
// character stay in `out` when this fails.
bool HexBytes(const char* hex, std::string& out) {
  int digits = 0, byte = 0;
  for (const char* p = hex; *p; ++p) {
    char c = *p;
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) {
      if (c == ' ') continue;
      return false;
    }
    byte = byte * 16 + d;
    if (++digits == 2) {
      out += (char)byte;
      digits = byte = 0;
    }
  }
  return digits == 0;
}

namespace {

bool Has(JsonObject* o, const char* key) { return o->GetValue(key) != nullptr; }

const char* Str(JsonObject* v) {
  const char* s = v ? v->AsString() : nullptr;
  return s ? s : "";
}

const char* Str(JsonObject* o, const char* key) { return Str(o->GetValue(key)); }

// Accepts a whole number too, so that {"float": 2} encodes as 2.0.
double Double(JsonObject* v) {
  if (!v || v->m_type != JSON_NUMBER) return 0;
  JsonObjectNumber* n = static_cast<JsonObjectNumber*>(v);
  return n->IsDouble() ? n->AsDouble() : (double)n->AsLong();
}

// A fractional number loses its fraction: 2.9 reads as 2.
long long Number(JsonObject* o, const char* key, long long fallback) {
  JsonObject* v = o->GetValue(key);
  if (!v || v->m_type != JSON_NUMBER) return fallback;
  JsonObjectNumber* n = static_cast<JsonObjectNumber*>(v);
  return n->IsDouble() ? (long long)n->AsDouble() : n->AsLong();
}

bool Flag(JsonObject* o, const char* key, bool fallback) {
  JsonObject* v = o->GetValue(key);
  return v && v->m_type == JSON_BOOL ? v->AsBool() : fallback;
}

void Head(std::string& out, int32_t tag, bool contents) {
  PutI32(out, tag);
  PutI32(out, contents ? 1 : 0);
}

// `contents` only sets the flag in the head; leaving the contents out of `block` is up to the
// caller.
void Object(std::string& out, const char* cls, const std::string& block, bool contents) {
  Head(out, 5, contents);
  PutText(out, cls);
  PutBlock(out, block);
}

// `levels` objects of class `cls`, each holding the next after the block
// prefix `entry(level)` (an Array's count; a Map's count, id and key; a
// node's member names and value), which has one size at every level, and
// the innermost `leaf`, written outside in without copying: each block's
// length is known from within.
void Deep(std::string& out, long long levels, const std::string& leaf, const std::string& cls,
          const std::function<std::string(long long level)>& entry) {
  // Index 0 is the outermost level.
  std::vector<uint32_t> blockLen(levels + 1);
  uint32_t inner = (uint32_t)leaf.size();
  const uint32_t head = 8 + 4 + (uint32_t)cls.size() + 1 + 4;  // tag, flag, class, block length
  // Measured once and used for every level, so an `entry` whose size varied would make the block
  // lengths wrong.
  const uint32_t entrySize = levels > 0 ? (uint32_t)entry(0).size() : 0;
  // Works from the innermost level outwards. Two Arrays around an 8-byte null: the inner block is
  // 4 + 8 = 12, its object 22 + 12 = 34, and the outer block 4 + 34 = 38.
  for (long long i = levels - 1; i >= 0; --i) {
    blockLen[i] = entrySize + inner;
    inner = head + blockLen[i];
  }
  for (long long i = 0; i < levels; ++i) {
    Head(out, 5, true);
    PutText(out, cls);
    PutI32(out, (int32_t)blockLen[i]);
    out += entry(i);
  }
  out += leaf;
}

// Encodes an Array or a List, which differ only in class name. The `return error = ..., false`
// form sets the reason and returns false.
bool Items(JsonObject* spec, const char* key, const char* cls, std::string& out,
           std::string& error) {
  JsonObject* items = spec->GetValue(key);
  if (items->m_type != JSON_ARR) return error = std::string(key) + " wants an array", false;
  bool contents = Flag(spec, "contents", true);
  std::string block;
  // "repeat": the items that many times over (the count follows them).
  long long repeat = Number(spec, "repeat", 1);
  if (repeat < 0 || repeat > 100000000) return error = "repeat wants 0 to 100000000", false;
  // "count" overrides the true number, so a count that disagrees with the items can be sent.
  // Otherwise 2 items with "repeat" 3 give 6.
  PutI32(block, (int32_t)Number(spec, "count", items->Size() * repeat));
  // The items are encoded a single time and the bytes copied per repeat. Without contents this
  // stays empty and the block holds little more than the count.
  std::string once;
  if (contents)
    for (int i = 0; i < items->Size(); ++i)
      if (!EncodeValue(items->GetArrayValue(i), once, error)) return false;
  block.reserve(4 + once.size() * (size_t)repeat);
  for (long long i = 0; i < repeat; ++i) block += once;
  // The extra bytes land inside the block, after the items, and are included in its length.
  if (Has(spec, "extra") && !HexBytes(Str(spec, "extra"), block))
    return error = "extra wants hex", false;
  Object(out, cls, block, contents);
  return true;
}

}  // namespace

// Appends to `out`, which lets nested values share one buffer. After a failure `out` may hold part
// of a value, so callers must discard it.
bool EncodeValue(JsonObject* spec, std::string& out, std::string& error) {
  if (!spec || spec->m_type == JSON_NULL) {
    Head(out, 0, false);
    return true;
  }
  switch (spec->m_type) {
    case JSON_NUMBER:
      if (static_cast<JsonObjectNumber*>(spec)->IsDouble()) {
        Head(out, 2, false);
        PutF32(out, (float)spec->AsDouble());
      } else {
        Head(out, 1, false);
        PutI32(out, (int32_t)spec->AsLong());
      }
      return true;
    case JSON_STRING:
      Head(out, 4, false);
      PutText(out, spec->AsString());
      return true;
    case JSON_BOOL:
      Head(out, 3, false);
      PutI32(out, spec->AsBool() ? 1 : 0);
      return true;
    case JSON_ARR:
      error = "a value is a scalar or an object";
      return false;
    default:
      break;
  }
  // The first of these keys that is present decides the kind; other keys then act as its options.
  if (Has(spec, "int")) {
    Head(out, 1, false);
    PutI32(out, (int32_t)Number(spec, "int", 0));
  } else if (Has(spec, "float")) {
    Head(out, 2, false);
    PutF32(out, (float)Double(spec->GetValue("float")));
  } else if (Has(spec, "bool")) {
    Head(out, 3, false);
    JsonObject* b = spec->GetValue("bool");
    // A number is passed through unchanged, so {"bool": 2} puts a 2 where 0 or 1 is usual.
    PutI32(out, b->m_type == JSON_BOOL ? (b->AsBool() ? 1 : 0) : (int32_t)Number(spec, "bool", 0));
  } else if (Has(spec, "string")) {
    // "repeat": the text that many times over (replies beyond any bound).
    long long repeat = Number(spec, "repeat", 1);
    if (repeat < 0 || repeat > 1000000000) return error = "repeat wants 0 to 1000000000", false;
    std::string once = Str(spec, "string"), text;
    text.reserve(once.size() * (size_t)repeat);
    for (long long i = 0; i < repeat; ++i) text += once;
    Head(out, 4, false);
    PutText(out, text);
  } else if (Has(spec, "function")) {
    Head(out, 6, false);
    PutText(out, Str(spec, "function"));
  } else if (Has(spec, "uint")) {
    Head(out, 7, false);
    // Goes through uint32_t so that the upper half of the range keeps its bits: 4294967295 becomes
    // ff ff ff ff.
    PutI32(out, (int32_t)(uint32_t)Number(spec, "uint", 0));
  } else if (Has(spec, "int64")) {
    Head(out, 8, false);
    PutI64(out, Number(spec, "int64", 0));
  } else if (Has(spec, "jsontext")) {
    // Here the text directly follows the head; "json" below instead puts it in the block of an
    // object of class Json.
    Head(out, 100, false);
    PutText(out, Str(spec, "jsontext"));
  } else if (Has(spec, "json")) {
    std::string block;
    PutText(block, Str(spec, "json"));
    Object(out, "Json", block, true);
  } else if (Has(spec, "map")) {
    JsonObject* entries = spec->GetValue("map");
    if (entries->m_type != JSON_ARR) return error = "map wants [[id, key, value], ...]", false;
    bool contents = Flag(spec, "contents", true);
    std::string block;
    PutI32(block, (int32_t)Number(spec, "count", entries->Size()));
    for (int i = 0; contents && i < entries->Size(); ++i) {
      JsonObject* e = entries->GetArrayValue(i);
      if (e->m_type != JSON_ARR || e->Size() != 3)
        return error = "a map entry is [id, key, value]", false;
      JsonObject* id = e->GetArrayValue(0);
      // An id that is not a number is written as 0.
      PutI64(block, id->m_type == JSON_NUMBER ? id->AsLong() : 0);
      if (!EncodeValue(e->GetArrayValue(1), block, error) ||
          !EncodeValue(e->GetArrayValue(2), block, error))
        return false;
    }
    if (Has(spec, "extra") && !HexBytes(Str(spec, "extra"), block))
      return error = "extra wants hex", false;
    Object(out, "Map", block, contents);
  } else if (Has(spec, "array")) {
    return Items(spec, "array", "Array", out, error);
  } else if (Has(spec, "list")) {
    return Items(spec, "list", "List", out, error);
  } else if (Has(spec, "bytearray")) {
    JsonObject* bytes = spec->GetValue("bytearray");
    std::string data;
    // Keeps the low byte of each number.
    for (int i = 0; i < bytes->Size(); ++i) data += (char)bytes->GetArrayValue(i)->AsLong();
    bool contents = Flag(spec, "contents", true);
    std::string block;
    // On the wire: maxLen, writePos, readPos, isLittleEndian.
    PutI32(block, (int32_t)Number(spec, "maxLen", (long long)data.size()));
    // Both positions default to a full, unread array: 3 bytes give maxLen 3, writePos 3, readPos
    // 0.
    PutI32(block, (int32_t)Number(spec, "writePos", (long long)data.size()));
    PutI32(block, (int32_t)Number(spec, "readPos", 0));
    PutI32(block, Flag(spec, "littleEndian", true) ? 1 : 0);
    // The data carries a length of its own within the object's block.
    if (contents) PutBlock(block, data);
    Object(out, "ByteArray", block, contents);
  } else if (Has(spec, "class")) {
    // Each member is a [name, value] pair.
    JsonObject* members = spec->GetValue("members");
    int n = members ? members->Size() : 0;
    std::vector<int> order;
    JsonObject* given = spec->GetValue("order");
    for (int i = 0; given && i < given->Size(); ++i)
      order.push_back((int)given->GetArrayValue(i)->AsLong());
    if (!given)
      for (int i = 0; i < n; ++i) order.push_back(i);
    std::string block;
    PutI32(block, (int32_t)Number(spec, "count", n));
    // The pairs in the order asked for, each carrying the index it names.
    for (int i : order) {
      JsonObject* m = members ? members->GetArrayValue(i) : nullptr;
      if (!m) return error = "order names a member that is not there", false;
      PutText(block, Str(m->GetArrayValue(0)));
      PutI32(block, i);
    }
    // Values follow in member order whatever "order" says; the index beside each name links the
    // two. Members a, b with order [1, 0] give b 1, a 0, then the values of a and b.
    for (int i = 0; i < n; ++i)
      if (!EncodeValue(members->GetArrayValue(i)->GetArrayValue(1), block, error)) return false;
    // The flag defaults to false here although the members are in the block either way.
    Object(out, Str(spec, "class"), block, Flag(spec, "contents", false));
  } else if (Has(spec, "deep")) {
    std::string leaf;
    // A missing "leaf" encodes as null.
    if (!EncodeValue(spec->GetValue("leaf"), leaf, error)) return false;
    long long levels = Number(spec, "deep", 0);
    if (levels < 0 || levels > 10000000) return error = "deep wants 0 to 10000000 levels", false;
    // "of": "Map" nests Maps, each the value of entry 0 under the key 0.
    if (strcmp(Str(spec, "of"), "Map") == 0) {
      std::string entry;
      PutI32(entry, 1);
      PutI64(entry, 0);
      Head(entry, 1, false);
      PutI32(entry, 0);
      Deep(out, levels, leaf, "Map", [&](long long) { return entry; });
    } else {
      std::string entry;
      PutI32(entry, 1);
      Deep(out, levels, leaf, "Array", [&](long long) { return entry; });
    }
  } else if (Has(spec, "linked")) {
    return EncodeLinked(spec, 0, out, error);
  } else if (Has(spec, "tag")) {
    // The body follows the head without a length, which allows tags and layouts that no other kind
    // produces.
    Head(out, (int32_t)Number(spec, "tag", 0), Flag(spec, "contents", false));
    if (Has(spec, "body") && !HexBytes(Str(spec, "body"), out))
      return error = "body wants hex", false;
  } else if (Has(spec, "raw")) {
    // Not even a head is added: the hex is the whole value.
    if (!HexBytes(Str(spec, "raw"), out)) return error = "raw wants hex", false;
  } else {
    error = "a value object names its kind: " + spec->ToString();
    return false;
  }
  return true;
}

bool EncodeLinked(JsonObject* spec, long long skip, std::string& out, std::string& error) {
  long long nodes = Number(spec, "linked", 0);
  if (nodes < 0 || nodes > 10000000) return error = "linked wants 0 to 10000000 nodes", false;
  // `skip` equal to `nodes` is allowed and yields the null after the last node, since Deep then
  // writes only its leaf.
  if (skip < 0 || skip > nodes) return error = "no node there", false;
  std::string cls = Has(spec, "class") ? Str(spec, "class") : "Node";
  // Each node: two members, "value" (its number from 1) and "next", the
  // next node or, after the last, null.
  std::string null;
  Head(null, 0, false);
  // The nested object is written right after each entry, so "next" has to be the last value of a
  // node.
  Deep(out, nodes - skip, null, cls, [&](long long level) {
    std::string entry;
    PutI32(entry, 2);
    PutText(entry, "value");
    PutI32(entry, 0);
    PutText(entry, "next");
    PutI32(entry, 1);
    Head(entry, 1, false);
    // Numbering continues from the full list: with `skip` 1 the first node written holds 2. The
    // number takes 4 bytes at any level, which keeps the entry size constant for Deep.
    PutI32(entry, (int32_t)(skip + level + 1));
    return entry;
  });
  return true;
}

}  // namespace fake
