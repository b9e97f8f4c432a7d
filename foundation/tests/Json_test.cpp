/*
 * Checks the JSON tree from text to nodes and back: a lenient reader builds it, node methods read,
 * change and copy it, and a writer turns it into text again. Many tests are tables that parse an
 * input and compare the text written from the tree, so a row there depends on both reader and
 * writer. Others look at the nodes themselves, at how handles share a tree through a counter, and
 * at trees a million levels deep. Object members are written in descending key order, which is why
 * expected texts often differ in order from their inputs.
 */
#include "Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Reads and writes in one step. A text that yields no container leaves a null root, which is
// written as an empty string.
std::string Rewrite(const std::string& text) {
  JsonRoot root = Json::CreateJson(text.c_str());
  return Json::CreateString(root);
}

// The input is passed as a C string, so a row cannot hold a raw NUL byte.
struct ReadCase {
  const char* name;
  const char* input;
  const char* written;
};

// What the lenient reader makes of a text, seen through the writer.
const ReadCase kReadCases[] = {
    {"round trip", R"({"b":1,"a":[true,null,"x"]})", R"({"b":1,"a":[true,null,"x"]})"},
    {"members written in descending key order", R"({"a":1,"b":2})", R"({"b":2,"a":1})"},
    {"missing comma", R"({"a":1 "b":2})", R"({"b":2,"a":1})"},
    {"doubled comma", "[1,,2]", "[1,2]"},
    {"duplicate key stops the parse", R"({"a":1,"a":2,"c":3})", R"({"a":1})"},
    {"only the first letter of a literal counts", R"({"a":tru})", R"({"a":true})"},
    {"short literals at the end", R"({"a":nul, "b":false})", R"({"b":false,"a":null})"},
    {"either bracket closes", "[1}", "[1]"},
    {"blanks only", "  ", ""},
    {"no container", "x", ""},
    {"empty text", "", ""},
    {"stray character after the root", R"({"a":1} x)", R"({"a":1})"},
    {"escapes", R"(["a\tb\"\\\/\b\f\n\r"])", R"(["a\tb\"\\/\b\f\n\r"])"},
    {"unknown escape dropped", R"(["a\qb"])", R"(["ab"])"},
    {"numbers", "[12, 12.0, 1e3, 1+2, -7, 0.5e-1]", "[12,12.0000,1000.0000,1.0000,-7,0.0500]"},
    {"run without digits", "[-, -e]", "[0,0.0000]"},
    {"empty containers", "[{},[]]", "[{},[]]"},
    {"digits where a key is expected are passed over", R"({12"a":2})", R"({"a":2})"},
    {"a point where a key is expected stops", R"({"x":1 .5 "a":2})", R"({"x":1})"},
    {"unclosed containers are kept", R"({"a":[1,{"b":)", R"({"a":[1,{}]})"},
    {"unclosed string keeps what was read", R"(["abc)", R"(["abc"])"},
    {"second top-level container replaces the first", R"({"a":1}{"b":2})", R"({"b":2})"},
    // Input the stacks cannot serve: the parse stops, keeping the first
    // container or nothing.
    {"closing bracket with nothing open", "]", ""},
    {"number with nothing open", "1", ""},
    {"string with nothing open", R"("x")", ""},
    {"number after the root", R"({"a":1} 2)", R"({"a":1})"},
    {"doubled colon and surplus brackets", R"({"a"::1}}})", R"({"a":1})"},
    {"colon in an array", "[:1]", "[]"},
    {"object where a key is expected", "{{}}", "{}"},
    {"array where a key is expected", "{[1]}", "{}"},
    {"value after a colon with no key", R"({"a":1 :2})", R"({"a":1})"},
    {"colon with nothing open", R"(:{"a":1})", ""},
    {"element into an object through a stale context", R"({"k":["a": } "x"])", R"({"k":["a"]})"},
};

// A number with a point or an exponent becomes a double and is written with four decimals: 1e3
// gives 1000.0000. Those decimals make it a double again on the second reading, so the second text
// equals the first. In 1+2 the whole run is taken as one number, and its value is what stands
// before the plus, 1.0000.
TEST(JsonRead, LenientReaderTable) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    std::string written = Rewrite(c.input);
    EXPECT_EQ(written, c.written);
    // What the writer gives, the reader takes back unchanged.
    EXPECT_EQ(Rewrite(written), written);
  }
}

// Two answers are checked: whether the root was closed, even if the parse itself stopped earlier,
// and which value was still waiting for a delimiter when the text ran out. In {"id":12 followed by
// white space, 12 is such a value; in {"id":12 ,"meth the comma has completed it, so there is
// none.
TEST(JsonRead, WhetherTheTextEndsWhole) {
  struct EndingCase {
    const char* name;
    const char* input;
    bool whole;
    // Strings are given with their quotes, as the writer would give them.
    const char* cut;  // the cut value as written, or null for none
  } cases[] = {
      {"a closed object", R"({"id":1,"method":"x"})", true, nullptr},
      {"white space after the root", "[1] \r\n", true, nullptr},
      {"junk after the root", R"({"a":1} x)", true, nullptr},
      {"a duplicate key stops the parse, the text closes", R"({"a":1,"a":{"b":[2]},"c":3})", true,
       nullptr},
      {"a stray character inside, the text closes", R"({"a":1, x, "b":"}"})", true, nullptr},
      {"a short literal swallows the bracket", R"({"a":nul})", true, nullptr},
      {"cut inside a string", R"({"id":3,"params":{"text":"abc)", false, R"("abc")"},
      {"cut after an escaped quote", R"({"t":"a\")", false, R"("a\"")"},
      {"cut after a number", R"({"method":"x","id":12)", false, "12"},
      {"cut after a literal", R"({"a":[tru)", false, "true"},
      {"cut inside a key", R"({"id":3,"meth)", false, nullptr},
      {"cut after a colon", R"({"id":)", false, nullptr},
      // A value is complete only when a delimiter follows it: the end, or
      // bytes no JSON reads, may stand where the value went on.
      {"cut after a closed string", R"({"id":"a")", false, R"("a")"},
      {"a string closed by a later quote", "{\"id\":\"abcContent-Length: 156\r\n\r\n{\"", false,
       R"("abcContent-Length: 156\r\n\r\n{")"},
      {"a number run into other bytes", R"({"method":"x","id":12Cont)", false, "12"},
      {"a number and white space", "{\"id\":12 \r\n", false, "12"},
      {"a literal run into other bytes", R"({"a":nullx)", false, "null"},
      {"a number, white space and a comma", R"({"id":12 ,"meth)", false, nullptr},
      {"a value an inner bracket closes", R"({"a":[1],"b)", false, nullptr},
      {"cut after a comma", R"({"id":1,)", false, nullptr},
      {"a bracket inside a string does not close", R"({"a":"}")", false, R"("}")"},
      {"cut in a second root", R"({}{"a":1)", false, "1"},
      {"stopped early and cut", R"({"a":1, x, "b":[)", false, nullptr},
      {"no container", "42", false, nullptr},
      {"empty text", "", false, nullptr},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    JsonEnding ending;
    // The handle stays in scope until ending.cut has been read and copied below.
    JsonRoot root = Json::CreateJson(c.input, ending);
    EXPECT_EQ(ending.whole, c.whole);
    if (!c.cut) {
      EXPECT_EQ(ending.cut, nullptr);
    } else {
      // Leaves the test here when there is no cut value, before the pointer is used.
      ASSERT_NE(ending.cut, nullptr);
      // The writer takes a root, while the cut value is a bare node. A copy of it goes into an
      // empty array, so 12 is compared as [12].
      JsonRoot holder = Json::CreateEmptyArray();
      holder.m_pRoot->PushOtherJson(ending.cut);
      EXPECT_EQ(Json::CreateString(holder), std::string("[") + c.cut + "]");
    }
  }
  // The ending changes nothing of what a text parses to.
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    JsonEnding ending;
    JsonRoot root = Json::CreateJson(c.input, ending);
    EXPECT_EQ(Json::CreateString(root), c.written);
  }
}

// The list applies to the members of the root object alone. A seq inside a member that is passed
// over is not picked up, while everything inside a kept member stays, whatever its keys. Values
// passed over must still be followed through their strings and brackets, or the "]" in the first
// row would end an array too early.
TEST(JsonRead, OnlyTheMembersKeptAreHeld) {
  struct MembersCase {
    const char* name;
    const char* input;
    const char* written;
    bool whole;
  } cases[] = {
      {"others of every kind passed over",
       R"({"a":"x\"}","seq":3,"b":{"c":[1,"]"]},"d":[{}],"e":-1.5e3,"f":true,"command":"go"})",
       R"({"seq":3,"command":"go"})", true},
      {"kept members are read whole, deeper ones too", R"({"seq":{"a":[1,{"b":2}]},"x":{"seq":1}})",
       R"({"seq":{"a":[1,{"b":2}]}})", true},
      {"a kept key written with escapes", R"({"\u0073eq":4,"x":1})", R"({"seq":4})", true},
      {"a key longer than any kept is never decoded", R"({"sequenceNumberOfTheMessage":4})", "{}",
       true},
      {"a key that only begins as a kept one", R"({"seqs":4,"seq":5})", R"({"seq":5})", true},
      {"cut inside a value passed over", R"({"seq":2,"arguments":{"expression":"abc)",
       R"({"seq":2})", false},
      {"cut inside a kept value", R"({"arguments":{},"seq":12)", R"({"seq":12})", false},
      {"a member without a colon", R"({"x" 1,"seq":2})", R"({"seq":2})", true},
      {"an array root is read as usual", R"([{"x":1},2])", R"([{"x":1},2])", true},
  };
  // The null ends the list of names.
  const char* const keep[] = {"seq", "command", nullptr};
  for (const MembersCase& c : cases) {
    SCOPED_TRACE(c.name);
    JsonEnding ending;
    JsonRoot root = Json::CreateJsonMembers(c.input, keep, ending);
    // The tree holds just the kept members, so the ordinary writer shows what was left out.
    EXPECT_EQ(Json::CreateString(root), c.written);
    EXPECT_EQ(ending.whole, c.whole);
  }
  // Without a list every member is kept, as CreateJson keeps them.
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    JsonEnding ending;
    JsonRoot root = Json::CreateJsonMembers(c.input, nullptr, ending);
    EXPECT_EQ(Json::CreateString(root), c.written);
  }
}

TEST(JsonRead, UnicodeEscapesBecomeUtf8) {
  const ReadCase cases[] = {
      {"two-byte", R"(["\u00e9"])", "[\"\xC3\xA9\"]"},
      {"three-byte", R"(["\u20AC"])", "[\"\xE2\x82\xAC\"]"},
      {"surrogate pair", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
      {"lone high surrogate", R"(["\ud800x"])", "[\"\xEF\xBF\xBDx\"]"},
      {"lone low surrogate", R"(["\udc00"])", "[\"\xEF\xBF\xBD\"]"},
      {"high then non-surrogate escape", R"(["\ud800\u0041"])",
       "[\"\xEF\xBF\xBD"
       "A\"]"},
      {"not four hex digits", R"(["\u12G4"])", R"(["12G4"])"},
      {"cut at the end", R"(["\u12)", R"(["12"])"},
      {"control characters written as escapes", R"(["\u0001\u001f\u007f"])",
       "[\"\\u0001\\u001f\x7F\"]"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rewrite(c.input), c.written);
  }
  // An escaped NUL is part of the string and does not end it. The expected value needs its length
  // of 3, since a plain literal would stop after the a. The writer turns the byte back into an
  // escape.
  JsonRoot nul = Json::CreateJson(R"({"s":"a\u0000b"})");
  JsonObject* s = nul.m_pRoot->GetValue("s");
  // The cast checks nothing; it holds because the value was read from a quoted string.
  EXPECT_EQ(static_cast<JsonObjectString*>(s)->m_string, std::string("a\0b", 3));
  EXPECT_EQ(Json::CreateString(nul), R"({"s":"a\u0000b"})");
}

// Integers beyond 64 bits stop at the nearest limit, so the second element ends up equal to the
// third, which is exactly the minimum. Doubles too large become infinite and too small become
// zero. Leading zeros do not count towards the size of a number.
TEST(JsonRead, NumbersOfAnyLength) {
  JsonRoot root = Json::CreateJson(
      "[99999999999999999999, -99999999999999999999, -9223372036854775808,"
      " 1.000000000000000000000000000000000000000000005, 1e400, -1e400, 1e-400,"
      " 000000000000000000000000000000000000000000000042]");
  // The reference below needs a root that is not null.
  ASSERT_NE(root.m_pRoot, nullptr);
  JsonObject& a = *root.m_pRoot;
  EXPECT_EQ(a[0]->AsLong(), std::numeric_limits<long long>::max());
  EXPECT_EQ(a[1]->AsLong(), std::numeric_limits<long long>::min());
  EXPECT_EQ(a[2]->AsLong(), std::numeric_limits<long long>::min());
  EXPECT_EQ(a[3]->AsDouble(), 1.0);
  EXPECT_TRUE(std::isinf(a[4]->AsDouble()));
  EXPECT_EQ(a[6]->AsDouble(), 0.0);
  EXPECT_EQ(a[7]->AsLong(), 42);
  // Infinities have no JSON form and are written as null, which also covers the element at index
  // 5, not looked at above.
  EXPECT_EQ(
      Json::CreateString(root),
      "[9223372036854775807,-9223372036854775808,-9223372036854775808,1.0000,null,null,0.0000,42]");
}

// The kind of a number shows in its text: the integer 2 is written 2 and the double 2 is written
// 2.0000. Negative zero keeps its sign, and NaN and the infinities become null.
TEST(JsonWrite, NumberForms) {
  JsonRoot root = Json::CreateEmptyArray();
  JsonObject* a = root.m_pRoot;
  a->PushInt(2);
  a->PushDouble(2);
  a->PushDouble(1.5);
  a->PushDouble(-0.0);
  a->PushLong(std::numeric_limits<long long>::min());
  // No exponent is used. The digits are the exact value of the double nearest to 1e30, hence the
  // tail after the first sixteen or so.
  a->PushDouble(1e30);
  a->PushDouble(std::numeric_limits<double>::quiet_NaN());
  a->PushDouble(-std::numeric_limits<double>::infinity());
  a->PushDouble(-std::numeric_limits<double>::max());
  std::string text = Json::CreateString(root);
  std::string expected =
      "[2,2.0000,1.5000,-0.0000,-9223372036854775808,1000000000000000019884624838656.0000,null,"
      "null,-1797693134862315708";
  // The last number has 309 digits before its point, so just its beginning and the end of the text
  // are compared.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(text.substr(text.size() - 6), ".0000]");
  // The long digits must read back to the same doubles. The nulls come back as null values, no
  // longer numbers, but their text is the same.
  EXPECT_EQ(Rewrite(text), text);
}

// Keys are ordered by their bytes, with capitals before small letters: the map holds B, a, ab. The
// writer goes through it backwards and gives ab, a, B. In the same way result comes before jsonrpc
// and id, whatever order they were added in.
TEST(JsonWrite, MemberOrderAndEnvelope) {
  JsonRoot root = Json::CreateEmptyJson();
  root.m_pRoot->AddString("jsonrpc", "2.0");
  root.m_pRoot->AddInt("id", 1);
  root.m_pRoot->AddObject("result");
  EXPECT_EQ(Json::CreateString(root), R"({"result":{},"jsonrpc":"2.0","id":1})");

  JsonRoot keys = Json::CreateEmptyJson();
  keys.m_pRoot->AddInt("a", 1);
  keys.m_pRoot->AddInt("B", 2);
  keys.m_pRoot->AddInt("ab", 3);
  std::string order;
  // Walks the map itself, in its own ascending order, to set it apart from the order of the
  // writer.
  for (auto& m : static_cast<JsonObjectMap*>(keys.m_pRoot)->m_map) order += m.first + " ";
  EXPECT_EQ(order, "B a ab ");
  EXPECT_EQ(Json::CreateString(keys), R"({"ab":3,"a":1,"B":2})");
}

// The string writer as a reference, for texts made of pieces that do not
// combine with their neighbours: the seven named escapes, \u00XX for the
// other control bytes, U+FFFD for a lone byte of 0x80 or above, every other
// piece (ASCII, a whole UTF-8 character) as it is.
struct Piece {
  std::string text;
  std::string written;
};
// The NUL piece is built with a count, because the literal "\0" would give an empty string. No
// piece ends in an unfinished character, so a lone 0x80 after any of them stays lone and gets its
// own U+FFFD. A new piece must keep to this, or the expected text no longer holds.
const Piece kPieces[] = {
    {"\"", "\\\""},
    {"\\", "\\\\"},
    {"\b", "\\b"},
    {"\f", "\\f"},
    {"\n", "\\n"},
    {"\r", "\\r"},
    {"\t", "\\t"},
    {"\x01", "\\u0001"},
    {"\x1F", "\\u001f"},
    {std::string(1, '\0'), "\\u0000"},
    {"\x7F", "\x7F"},
    {"\x80", "\xEF\xBF\xBD"},
    {"\xFF", "\xEF\xBF\xBD"},
    {"\xC3\xA9", "\xC3\xA9"},
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
};

// The input and its expected output grow side by side, piece by piece, and both forms of the
// writer must give that output.
TEST(JsonWrite, StringsAsAPieceByPieceWriterWritesThem) {
  // The fixed start makes each run produce the same texts, so a failing round can be repeated.
  unsigned state = 12345;
  auto next = [&state] {
    // Unsigned arithmetic wraps around by definition, so the overflow here is well defined. The
    // result is taken from higher bits and lies between 0 and 32767.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  const size_t kinds = sizeof kPieces / sizeof kPieces[0];
  // Mostly plain text, with escapes, control bytes, lone high bytes, NULs
  // and whole characters anywhere, at the ends and in runs.
  for (int round = 0; round < 3000; ++round) {
    std::string text, expected = "\"";
    // From 0 to 39 pieces; with 0 the expected output is just the two quotes.
    const int length = (int)(next() % 40);
    for (int i = 0; i < length; ++i) {
      // Three times in four a plain letter, so that runs of text form between the special pieces.
      if (next() % 4) {
        const char letter = (char)('a' + next() % 26);
        text += letter;
        expected += letter;
      } else {
        const Piece& piece = kPieces[next() % kinds];
        text += piece.text;
        expected += piece.written;
      }
    }
    expected += '"';
    // This form appends, so what the string already holds must stay in front.
    std::string out = "prefix";
    Json::WriteString(out, text);
    ASSERT_EQ(out, "prefix" + expected) << round;
    // Into room of its own: never past the room it asks for.
    std::vector<char> room(Json::StringRoom(text.size()) + 1, '#');
    // This form returns the position after the last byte written, and the text is taken from that
    // range. NULs in the input come out as escapes.
    char* end = Json::WriteString(room.data(), text);
    ASSERT_LE(end - room.data(), (long)Json::StringRoom(text.size())) << round;
    ASSERT_EQ(std::string(room.data(), end), expected) << round;
    // The vector is one byte longer than the room asked for. That last byte must still be the
    // mark, which shows that nothing was written past the end.
    ASSERT_EQ(room.back(), '#') << round;
  }
}

// Each maximal subpart of an ill-formed sequence (the longest start of a
// well-formed character, else one byte) becomes one U+FFFD; the byte that
// broke it off starts afresh.
TEST(JsonWrite, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
// Adjacent literals join, so the number of R in a row is the number of replacements expected.
#define R "\xEF\xBF\xBD"
  // F0 9F 98 starts a valid character and is cut off, so the three bytes become one replacement.
  // E0 80 AF becomes three: after E0 only A0 to BF may follow, so 80 breaks it off and then stands
  // alone, as does AF. Some literals are split before a letter such as b, because a hex escape
  // would take it in as another digit.
  struct Case {
    const char* what;
    // A std::string and not a C string, since one text holds a NUL.
    std::string text;
    std::string written;  // between the quotes
  } cases[] = {
      {"bytes that no character holds, a cut two-byte one, a stray continuation",
       "a\xFF\xFE"
       "b\xC3(\x80\n",
       "a" R R "b" R "(" R "\\n"},
      {"well-formed text passes byte for byte",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"the standard's example: cut sequences of three, two and one bytes",
       "a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       "a" R R R "b" R "c" R R "d"},
      {"overlong forms: their lead is ill-formed alone", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF",
       R R R R R R R R R},
      {"a surrogate and a value beyond U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80", R R R R R R R},
      {"leads no character has", "\xF5\x80\xF8\x88\x80\x80\x80", R R R R R R R},
      {"a character cut by the end of the text", "x\xF0\x9F\x98", "x" R},
      {"a character cut by an escape", "\xE2\x82\"", R "\\\""},
      {"a character cut by a NUL", std::string("\xE2\0", 2), R "\\u0000"},
      {"a continuation byte too many", "\xC3\xA9\xA9", "\xC3\xA9" R},
  };
#undef R
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    Json::WriteString(out, c.text);
    EXPECT_EQ(out, "\"" + c.written + "\"");
    // Exactly the room asked for, with nothing to spare.
    std::vector<char> room(Json::StringRoom(c.text.size()));
    // The vector does not grow, so both pointers stay valid in whichever order the arguments are
    // evaluated.
    EXPECT_EQ(std::string(room.data(), Json::WriteString(room.data(), c.text)), out);
  }
  // Keys and values of a tree alike.
  JsonRoot root = Json::CreateEmptyJson();
  // The bad bytes are replaced on writing, in the key as well as in the value.
  root.m_pRoot->AddString("k\xFF", "v\xC3");
  EXPECT_EQ(Json::CreateString(root), "{\"k\xEF\xBF\xBD\":\"v\xEF\xBF\xBD\"}");
}

// A text with no container gives a handle with a null root, and such a handle still has a counter
// of its own, starting at 1.
TEST(JsonWrite, NullRootWritesNothing) {
  JsonRoot empty(nullptr);
  EXPECT_EQ(Json::CreateString(empty), "");
  JsonRoot parsed = Json::CreateJson("nothing here");
  EXPECT_EQ(parsed.m_pRoot, nullptr);
  EXPECT_EQ(*parsed.m_pRefCount, 1);
}

// One value of each kind is asked for everything it is not. The answer is null, false, 0 or an
// empty string, never a conversion. Each block leaves out the kind that does support the calls,
// since they would succeed there and, for the adders and setters, change the value.
TEST(JsonValues, WrongKindAnswersDefaults) {
  JsonRoot root = Json::CreateJson(R"({"n":5,"d":1.5,"s":"t","b":true,"z":null,"o":{},"a":[1]})");
  JsonObject* o = root.m_pRoot;
  ASSERT_NE(o, nullptr);
  const char* kinds[] = {"n", "d", "s", "b", "z", "o", "a"};
  for (const char* k : kinds) {
    SCOPED_TRACE(k);
    JsonObject* v = o->GetValue(k);
    ASSERT_NE(v, nullptr);
    // Empty for all kinds, strings included: the text of a string comes from AsString, and the
    // JSON text from Json::CreateString.
    EXPECT_EQ(v->ToString(), "");
    if (v->m_type != JSON_ARR) {
      EXPECT_EQ(v->GetArrayValue(0), nullptr);
      EXPECT_EQ(v->PushInt(1), nullptr);
    }
    if (v->m_type != JSON_MAP) {
      EXPECT_EQ(v->GetValue("x"), nullptr);
      EXPECT_EQ(v->AddInt("x", 1), nullptr);
      EXPECT_FALSE(v->AddJsonObject("x", new JsonObjectBool()));  // freed, not leaked
    }
    if (v->m_type != JSON_STRING) {
      EXPECT_EQ(v->AsString(), nullptr);
      EXPECT_FALSE(v->SetString("x"));
    }
    if (v->m_type != JSON_NUMBER) {
      EXPECT_EQ(v->AsInt(), 0);
      EXPECT_EQ(v->AsLong(), 0);
      EXPECT_EQ(v->AsDouble(), 0.0);
      EXPECT_FALSE(v->SetInt(1));
    }
    if (v->m_type != JSON_BOOL) {
      // The one bool in the text is true, so false here cannot be mistaken for its value.
      EXPECT_FALSE(v->AsBool());
    }
    if (v->m_type != JSON_MAP && v->m_type != JSON_ARR) {
      EXPECT_EQ(v->Size(), 0);
    }
    EXPECT_EQ(v->IsNull(), v->m_type == JSON_NULL);
  }
  EXPECT_EQ(o->ToString(), "");
}

// A number keeps one set of 64 bits and a mark for its kind. The accessors read those bits as the
// type they are asked for, without looking at the mark, so callers must check the kind first or
// use JsonInt.
TEST(JsonValues, AccessorsNeverConvert) {
  JsonRoot root = Json::CreateJson(R"([1.5, 5])");
  JsonObject* a = root.m_pRoot;
  auto* d = static_cast<JsonObjectNumber*>(a->GetArrayValue(0));
  auto* i = static_cast<JsonObjectNumber*>(a->GetArrayValue(1));
  EXPECT_TRUE(d->IsDouble());
  EXPECT_FALSE(i->IsDouble());
  // 1.5 is stored as 0x3FF8000000000000, whose lower 32 bits are all zero.
  EXPECT_EQ(d->AsInt(), 0);  // the low bits of 1.5
  EXPECT_EQ(d->AsDouble(), 1.5);
  double five;
  long long bits = 5;
  // Builds the double that has the bits of the integer 5, a tiny value far from 5.0. Copying the
  // bytes is the defined way to do this in C++.
  memcpy(&five, &bits, sizeof five);
  EXPECT_EQ(i->AsDouble(), five);
  EXPECT_EQ(i->AsInt(), 5);
  // Setters replace both the value and its kind, so an integer can become a double.
  EXPECT_TRUE(i->SetDouble(2.0));
  EXPECT_TRUE(i->IsDouble());
  EXPECT_TRUE(i->SetInt(-1));
  // The whole 64 bits must be replaced: with only the lower half set, the upper half of 2.0 would
  // still show here.
  EXPECT_EQ(i->AsLong(), -1);
}

// Unlike the accessors above, JsonInt looks at the kind and converts: 5.0 gives 5 and 2.9 gives 2.
// What does not fit an int gives 0, with no clamping or wrapping. JsonIsInt is stricter and
// refuses 2.9, because a fraction would be lost, so it can tell a real 0 from a refusal.
TEST(JsonValues, IntegersAreReadByValue) {
  struct Case {
    const char* value;
    int expected;
    bool isInt;  // an integer within the range of int: JsonIsInt takes it
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
  const Case cases[] = {
      {"5", 5, true},
      {"-7", -7, true},
      {"5.0", 5, true},
      {"1e2", 100, true},
      {"2.9", 2, false},  // truncated toward zero
      {"-2.9", -2, false},
      {"1+2", 1, true},  // the lenient reader's double, 1.0
      {"2147483647", 2147483647, true},
      {"-2147483648", -2147483647 - 1, true},
      {"2147483647.0", 2147483647, true},
      {"2147483648", 0, false},  // out of range
      {"-2147483649", 0, false},
      {"4294967301", 0, false},  // 2^32 + 5: not its low bits
      {"2147483648.0", 0, false},
      {"1e300", 0, false},
      {"-1e300", 0, false},
      {"99999999999999999999", 0, false},  // saturated by the reader
      {"\"5\"", 0, false},
      {"true", 0, false},
      {"null", 0, false},
      {"{}", 0, false},
      {"[1]", 0, false},
  };
  for (const Case& c : cases) {
    std::string text = std::string("{\"n\":") + c.value + "}";
    JsonRoot root = Json::CreateJson(text.c_str());
    EXPECT_EQ(JsonIntMember(root.m_pRoot, "n"), c.expected) << c.value;
    EXPECT_EQ(JsonInt(root.m_pRoot->GetValue("n")), c.expected) << c.value;
    // No row expects -1, so finding it afterwards shows that a refusal leaves the output
    // untouched.
    int exact = -1;
    EXPECT_EQ(JsonIsInt(root.m_pRoot->GetValue("n"), exact), c.isInt) << c.value;
    EXPECT_EQ(exact, c.isInt ? c.expected : -1) << c.value;
  }
  JsonRoot root = Json::CreateJson("{}");
  EXPECT_EQ(JsonIntMember(root.m_pRoot, "n"), 0);  // absent
  EXPECT_EQ(JsonIntMember(nullptr, "n"), 0);
  EXPECT_EQ(JsonInt(nullptr), 0);
  // Not finite: infinities and NaN set directly.
  JsonObjectNumber n;
  // Converting such a double to an int is undefined in C++, so these must be caught before any
  // cast.
  const double odd[] = {std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (double d : odd) {
    n.SetDouble(d);
    EXPECT_EQ(JsonInt(&n), 0) << d;
    int exact = -1;
    EXPECT_FALSE(JsonIsInt(&n, exact)) << d;
  }
}

// Adders return the new child, or null when the key is taken. The first value then stays, even if
// the second is of another kind. Keys are compared with case, and a refused null child leaves no
// key behind.
TEST(JsonValues, AddersAndPushers) {
  JsonRoot root = Json::CreateEmptyJson();
  JsonObject* o = root.m_pRoot;
  EXPECT_NE(o->AddInt("id", 1), nullptr);
  EXPECT_EQ(o->AddInt("id", 2), nullptr);
  EXPECT_EQ(o->AddObject("id"), nullptr);
  EXPECT_EQ(o->Size(), 1);
  EXPECT_EQ(o->GetValue("id")->AsInt(), 1);
  EXPECT_EQ(o->GetValue("ID"), nullptr);
  EXPECT_FALSE(o->AddJsonObject("null child", nullptr));
  EXPECT_EQ(o->GetValue("null child"), nullptr);

  // The returned pointer leads to the array inside the tree, so pushes through it show up in root.
  JsonObject* arr = o->AddArray("a");
  ASSERT_NE(arr, nullptr);
  arr->PushString("x");
  arr->PushBool(false);
  arr->PushJsonObj(nullptr);  // refused
  // The push returns the new object, which allows adding to it at once. 1 << 40 is too large for
  // an int and must come out whole.
  arr->PushObject()->AddLong("big", 1LL << 40);
  // The refused null took no place, so the valid indexes are 0 to 2, and index 3 gives null in
  // both ways of access.
  EXPECT_EQ(arr->Size(), 3);
  EXPECT_EQ(arr->GetArrayValue(3), nullptr);
  EXPECT_EQ((*arr)[2], arr->GetArrayValue(2));
  EXPECT_EQ((*arr)[3], nullptr);
  EXPECT_EQ(Json::CreateString(root), R"({"id":1,"a":["x",false,{"big":1099511627776}]})");
}

// The copy has nodes of its own but the same text as its source, through nested arrays and
// objects. Source and copy belong to different handles, and sharing a node would have both of them
// delete it.
TEST(JsonValues, DeepCopies) {
  JsonRoot src = Json::CreateJson(R"({"n":1.25,"s":"t","z":null,"a":[1,[2,{"k":true}]],"o":{}})");
  JsonRoot dst = Json::CreateEmptyJson();
  JsonObject* copy = dst.m_pRoot->AddOtherJson("c", src.m_pRoot);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src.m_pRoot);
  EXPECT_EQ(Json::CreateString(dst), "{\"c\":" + Json::CreateString(src) + "}");
  EXPECT_EQ(dst.m_pRoot->AddOtherJson("c", src.m_pRoot), nullptr);  // key taken
  JsonRoot arr = Json::CreateEmptyArray();
  // A part of another tree can be copied too; it stays where it is in its own tree.
  arr.m_pRoot->PushOtherJson(src.m_pRoot->GetValue("a"));
  arr.m_pRoot->PushOtherJson(src.m_pRoot->GetValue("s"));
  EXPECT_EQ(Json::CreateString(arr), R"([[1,[2,{"k":true}]],"t"])");
  EXPECT_EQ(arr.m_pRoot->PushOtherJson(nullptr), nullptr);
}

// A node may be copied into a place inside itself. The copy must not follow the receiver, which is
// growing while it is filled, or it would never end.
TEST(JsonValues, CopyIntoItselfLeavesTheReceiverOut) {
  // Onto itself: nothing.
  JsonRoot root = Json::CreateJson(R"({"a":{"x":1},"b":[1]})");
  JsonObject* a = root.m_pRoot->GetValue("a");
  EXPECT_EQ(a->AddOtherJson("self", a), nullptr);
  EXPECT_EQ(a->Size(), 1);

  // The receiver as a direct member of what is copied.
  EXPECT_NE(a->AddOtherJson("parent", root.m_pRoot), nullptr);
  // The root is copied into a as parent. The copy has b but no a, since a is the receiver.
  EXPECT_EQ(Json::CreateString(root), R"({"b":[1],"a":{"x":1,"parent":{"b":[1]}}})");

  // The receiver deeper inside what is copied: the copy ends and leaves
  // the receiver out.
  JsonRoot deep = Json::CreateJson(R"({"l1":{"l2":[{"l3":{}}]}})");
  // Goes down to the innermost object, three containers below the root.
  JsonObject* l3 = deep.m_pRoot->GetValue("l1")->GetValue("l2")->GetArrayValue(0)->GetValue("l3");
  EXPECT_NE(l3->AddOtherJson("up", deep.m_pRoot), nullptr);
  // The copy under up repeats the path down to the object that held l3 and leaves that one empty.
  EXPECT_EQ(Json::CreateString(deep), R"({"l1":{"l2":[{"l3":{"up":{"l1":{"l2":[{}]}}}}]}})");

  JsonRoot arrays = Json::CreateJson("[[[]]]");
  JsonObject* inner = arrays.m_pRoot->GetArrayValue(0)->GetArrayValue(0);
  EXPECT_NE(inner->PushOtherJson(arrays.m_pRoot), nullptr);
  // Two outer arrays, then the receiver, then the copy: an outer array around a middle one, which
  // is empty because the receiver was left out. That makes five levels.
  EXPECT_EQ(Json::CreateString(arrays), "[[[[[]]]]]");
}

TEST(JsonValues, CopyOfStringEndsAtNul) {
  JsonRoot src = Json::CreateEmptyJson();
  // The length is given so that the bytes after the NUL go into the string as well.
  JsonObject* s = src.m_pRoot->AddString("s", std::string("ab\0cd", 5));
  JsonRoot dst = Json::CreateEmptyArray();
  // The copy takes the characters up to the first NUL, so ab remains of the five. Reading and
  // writing, by contrast, keep a NUL inside a string.
  JsonObject* copy = dst.m_pRoot->PushOtherJson(s);
  EXPECT_EQ(static_cast<JsonObjectString*>(copy)->m_string, "ab");
}

// Each handle on a tree adds one to the counter they share, and each one that goes away takes one
// off. The tree must last as long as any handle is left.
TEST(JsonRoot, CopiesShareTheCounter) {
  JsonRoot a = Json::CreateEmptyJson();
  EXPECT_EQ(*a.m_pRefCount, 1);
  {
    JsonRoot b = a;
    EXPECT_EQ(a.m_pRefCount, b.m_pRefCount);
    EXPECT_EQ(*a.m_pRefCount, 2);
    JsonRoot c = Json::CreateEmptyArray();
    c = b;  // frees the array, shares the object
    EXPECT_EQ(*a.m_pRefCount, 3);
    EXPECT_EQ(c.m_pRoot, a.m_pRoot);
    // Assigning a handle to itself must leave the count at 3 and the tree alive.
    JsonRoot& alias = c;
    c = alias;
    EXPECT_EQ(*a.m_pRefCount, 3);
  }
  // The two inner handles have gone, and the tree is still there to be changed through the first.
  EXPECT_EQ(*a.m_pRefCount, 1);
  EXPECT_NE(a.m_pRoot->AddInt("still", 1), nullptr);
}

// With one call per level, a million levels would exhaust an ordinary stack. Reading, writing,
// copying and deleting must therefore each work without recursion over depth.
TEST(JsonDepth, DeepTreesCostNoStack) {
  const int depth = 1000000;
  // Opening brackets only: the reader keeps unclosed containers, and the writer closes them all.
  std::string text(depth, '[');
  JsonRoot root = Json::CreateJson(text.c_str());
  std::string written = Json::CreateString(root);
  EXPECT_EQ(written, std::string(depth, '[') + std::string(depth, ']'));

  // Copies go once into an object and once into an array, as these are separate methods. The
  // copies and the original are deleted through their handles when the test ends.
  JsonRoot copy = Json::CreateEmptyJson();
  ASSERT_NE(copy.m_pRoot->AddOtherJson("deep", root.m_pRoot), nullptr);
  JsonRoot copy2 = Json::CreateEmptyArray();
  ASSERT_NE(copy2.m_pRoot->PushOtherJson(root.m_pRoot), nullptr);

  // A subtree deleted directly, not through its handle.
  JsonObject* lone = new JsonObjectMap();
  JsonObject* node = lone;
  // Each call returns the new child, so the chain grows downwards. The same key serves every level
  // because each object has its own map.
  for (int i = 0; i < depth; ++i) node = node->AddObject("k");
  // Deleting the top node must free the whole chain below it. The pointer to the lowest node is
  // not used after this.
  delete lone;
}

}  // namespace
