// The text around a cursor, read from one line: each case is a line with
// "^" where the cursor stands.
#include "WordAtCursor.h"

#include <gtest/gtest.h>

#include <string>

#include "CodeFile.h"
#include "ConvertString.h"

namespace {

// The line without its "^", and the cursor's code-point index.
std::wstring Line(const std::string& annotated, int& cursor) {
  std::wstring wide = Utf8ToWStr(annotated.c_str());
  size_t at = wide.find(L'^');
  EXPECT_NE(at, std::wstring::npos) << annotated;
  cursor = (int)at;
  return wide.erase(at, 1);
}

TEST(WordAtCursor, WordAndKind) {
  struct Case {
    const char* line;
    const char* word;
    WORD_TYPE type;
  } cases[] = {
      // A leading declaration keyword: its name, with the cursor on it or behind it.
      {"    class ^Foo extends Bar {", "Foo", WT_DECL_CLASS},
      {"    class Foo^ extends Bar {", "Foo", WT_DECL_CLASS},
      {"    class Foo extends B^ar {", "Bar", WT_NEW_CLASS},
      {"    cl^ass Foo extends Bar {", "class", WT_WORD},
      {"var total^ = 0", "total", WT_DECL_VAR},
      {"module^", "", WT_DECL_MODULE},
      {"\tfunction r^un(a) {", "run", WT_DECL_FUNCTION},
      {"var^iable = 1", "variable", WT_WORD},
      {"public var x^;", "x", WT_WORD},  // only as the line's first word
      // Chains: a "." makes a member, "::" alone a module member; never
      // running right over them.
      {"x = a.^b.c;", "a.b", WT_MEMBER},
      {"x = a.b^.c;", "a.b", WT_MEMBER},
      {"x = ^a.b.c;", "a", WT_WORD},
      {"x = this.co^unt", "this.count", WT_MEMBER},
      {"M::a.^b", "M::a.b", WT_MEMBER},
      {"M::a^.b", "M::a", WT_MODULE_MEMBER},
      {"M::a.b^(", "M::a.b", WT_MEMBER_CALL},
      {"a.M::^b", "a.M::b", WT_MEMBER},
      {"f(a.^b(", "a.b", WT_MEMBER_CALL},
      {"y = M::^f(1)", "M::f", WT_MODULE_CALL},
      {"y = ^M::f(1)", "M", WT_MODULE_NAME},
      {"z = ^M::", "M", WT_WORD},  // "::" must have a character after it
      {"::^x", "x", WT_WORD},      // colons at 0 and 1 are a stop
      {"a:^b", "b", WT_WORD},
      {"a^:b", "a", WT_WORD},
      // Calls, "new" and "extends".
      {"pri^nt(x)", "print", WT_CALL},
      {"^(", "", WT_CALL},
      {"a+^-b", "", WT_WORD},
      {"x = new M::F^oo(", "M::Foo", WT_NEW_MODULE_CLASS},
      {"x = new o.F^oo(", "o.Foo", WT_NEW_CLASS},
      {"x = new F^oo", "Foo", WT_WORD},
      {"new F^oo(", "Foo", WT_CALL},  // a "new" at column 0 is not seen
      {" new F^oo(", "Foo", WT_NEW_CLASS},
      {"x = renew F^oo(", "Foo", WT_NEW_CLASS},
      {"x = new   F^oo(", "Foo", WT_NEW_CLASS},
      {"class A extends M::^C {", "M::C", WT_NEW_MODULE_CLASS},
      {"class A extends\tB^ar", "Bar", WT_WORD},  // a tab defeats "extends"
      {"extends B^ar", "Bar", WT_NEW_CLASS},
      {"x = extend B^ar", "Bar", WT_WORD},
      // Anything outside ASCII is part of a name.
      {"x = gr^öße + 1", "größe", WT_WORD},
      {"s = 😀^ab.c", "😀ab", WT_WORD},
      {"^", "", WT_WORD},
  };
  for (const Case& c : cases) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    WORD_TYPE type = WT_DECL_VAR;
    EXPECT_EQ(WordAtCursor::Word(line, cursor, type), c.word) << c.line;
    EXPECT_EQ(type, c.type) << c.line;
  }
}

TEST(WordAtCursor, TextsBeforeTheCursor) {
  struct Case {
    const char* line;
    int n;
    const char* want;
  };
  const Case before[] = {
      {"ab::^cd", 2, "::"}, {"a^b::cd", 2, ""}, {"ab^", 0, ""}, {"😀x^", 2, "😀x"}};
  for (const Case& c : before) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    EXPECT_EQ(WordAtCursor::Before(line, cursor, c.n), c.want) << c.line;
  }
  // The expression: a dotted chain; parentheses, "::" and operators end it.
  const Case expression[] = {{"    return a.b^", 0, "a.b"},
                             {"x = f(a^", 0, "a"},
                             {"a.b.^", 0, "a.b."},
                             {"M::x^", 0, "x"},
                             {"^x", 0, ""},
                             {"f(x)^", 0, ""}};
  for (const Case& c : expression) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    EXPECT_EQ(WordAtCursor::Expression(line, cursor), c.want) << c.line;
  }
  // Before "::": colons pass.
  const Case module[] = {
      {"z = os::^", 0, "os"}, {"os::^", 0, "os"}, {"a::b::^", 0, "a::b"}, {"f(os::^", 0, "os"}};
  for (const Case& c : module) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    EXPECT_EQ(WordAtCursor::ModuleName(line, cursor), c.want) << c.line;
  }
}

// What DottedExpression reads, written back as a text: the names, or a
// call's result as «M::f()» followed by the names after it («f().x»).
std::string Shown(const WordAtCursor::DottedText& d) {
  if (!d.call) return d.module.empty() ? d.names : d.module + "::" + d.names;
  std::string call = (d.module.empty() ? "" : d.module + "::") + d.function + "()";
  return d.names.empty() ? call : call + "." + d.names;
}

// Right after a typed ".": the object's names, or the call whose result
// starts them.
TEST(WordAtCursor, TheObjectBeforeATypedDot) {
  struct Case {
    const char* line;
    const char* want;
  } cases[] = {
      {"foo(a, b).^", "foo()"},
      {"obj.get(1).^", "get()"},
      {"f(g(h(1))).^", "f()"},
      {"f(x).y.^", "f().y"},
      {"make().engine.power.^", "make().engine.power"},
      {"a.get(1).next(2).^", "next()"},
      {"a.get(1).next(2).x.^", "next().x"},
      // Only a "::" right before the called name names its module.
      {"M::f(1).^", "M::f()"},
      {"z = M::f(s).g(5).^", "g()"},
      {"M::f(\"0:1\").g(5).^", "g()"},
      {"a::b::f(1).^", "a::b::f()"},
      // A variable written with its module.
      {"print stock::central.^", "stock::central"},
      {"a::b::v.x.^", "a::b::v.x"},
      {"f(M::v.^", "M::v"},
      {"::v.^", "v"},
      // A string or character literal is one piece: its brackets, dots,
      // colons and escaped quotes change nothing.
      {"s.find(\"a(\").^", "find()"},
      {"s.find(\"a)\").^", "find()"},
      {"s.find(\"a.b\").^", "find()"},
      {"s.find(\"M::f(\").x.^", "find().x"},
      {"db.query(\"count(*)\").first().^", "first()"},
      {"s.find(\"a\\\"(\").^", "find()"},
      {"s.find(\"\\\\\", \")\").^", "find()"},
      {"s.find(\"it's (\").^", "find()"},
      {"s.find('(').^", "find()"},
      {"s.find('\"', ')').^", "find()"},
      {"s.find('\\\\', ')').^", "find()"},
      {"M::f(\")\").^", "M::f()"},
      // No name right before the "(": nothing is called.
      {"(a.b).^", "()"},
      {"(a.b).c.^", "().c"},
      // After an index.
      {"a[0].^", ""},
      {"a[0].b.^", ".b"},
      // A "(" still open before the "." is no call's: the object follows it.
      {"print(x.^", "x"},
      {"if (x.^", "x"},
      {"var z = (x.^", "x"},
      {"f(1, x.^", "x"},
      {"f((x.^", "x"},
      {"print(a.b.^", "a.b"},
      {"print(make(1).^", "make()"},
      {"print(a, obj.get(1).^", "get()"},
      {"  a.b.^", "a.b"},
      {"x = a.^", "a"},
      {"a.^", "a"},
      {"(.^", ""},
      {"x = (.^", ""},
      {".^", ""},
  };
  for (const Case& c : cases) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    EXPECT_EQ(Shown(WordAtCursor::DottedExpression(line, cursor)), c.want) << c.line;
  }
}

// A name with letters outside ASCII is one word wherever the cursor stands
// in it, from before its first character to after its last: each case
// marks the name "[[...]]".
TEST(WordAtCursor, ANameOutsideAsciiIsTheSameWordAnywhereInIt) {
  struct Case {
    const char* line;
    WORD_TYPE type;
  } cases[] = {
      {"var [[größe]];", WT_DECL_VAR},
      {"  var [[書名]] = 1;", WT_DECL_VAR},
      {"function [[übersetze]](wort) {", WT_DECL_FUNCTION},
      {"class [[Ärger]] extends Base {", WT_DECL_CLASS},
      {"module [[😀m]] {", WT_DECL_MODULE},
      {"var [[ñ]]", WT_DECL_VAR},
      {"x = [[übersetze]](größe);", WT_CALL},
      {"x = übersetze([[größe]]);", WT_WORD},
  };
  for (const Case& c : cases) {
    std::wstring line = Utf8ToWStr(c.line);
    const size_t open = line.find(L"[[");
    line.erase(open, 2);
    const size_t close = line.find(L"]]");
    line.erase(close, 2);
    const std::string name = WStrToUtf8(line.substr(open, close - open).c_str());
    for (size_t cursor = open; cursor <= close; ++cursor) {
      WORD_TYPE type = WT_WORD;
      EXPECT_EQ(WordAtCursor::Word(line, (int)cursor, type), name) << c.line << " at " << cursor;
      EXPECT_EQ(type, c.type) << c.line << " at " << cursor;
    }
  }
}

// Where the name that ends at the cursor begins: "." and ":" end it as the
// word scans' stops do.
TEST(WordAtCursor, TheStartOfTheNameAtTheCursor) {
  struct Case {
    const char* line;
    int start;
  } cases[] = {
      {"acc.de^", 4}, {"acc.de^posit", 4}, {"acc.^", 4}, {"math::s^", 6},    {"a ? b :c^", 7},
      {"x^", 0},      {"^x", 0},           {"f(ab^", 2}, {"gr\xc3\xb6^", 0}, {"a$b^", 0},
  };
  for (const Case& c : cases) {
    int cursor;
    std::wstring line = Line(c.line, cursor);
    EXPECT_EQ(WordAtCursor::NameStart(line, cursor), c.start) << c.line;
  }
  EXPECT_EQ(WordAtCursor::NameStart(L"ab.cd", 99), 3);
  EXPECT_EQ(WordAtCursor::NameStart(L"ab.cd", -2), 0);
}

// A cursor outside its line reads as the nearest end; nothing is read
// outside the line.
TEST(WordAtCursor, CursorOutsideTheLine) {
  const std::wstring line = L"ab.cd";
  WORD_TYPE type;
  EXPECT_EQ(WordAtCursor::Word(line, -3, type), "ab");
  EXPECT_EQ(type, WT_WORD);
  EXPECT_EQ(WordAtCursor::Word(line, 99, type), "ab.cd");
  EXPECT_EQ(type, WT_MEMBER);
  EXPECT_EQ(WordAtCursor::Before(line, 99, 2), "cd");
  EXPECT_EQ(WordAtCursor::Before(line, -1, 0), "");
  EXPECT_EQ(WordAtCursor::Before(line, 3, -1), "");
  EXPECT_EQ(WordAtCursor::Expression(line, 1000), "ab.cd");
  EXPECT_EQ(Shown(WordAtCursor::DottedExpression(line, -5)), "");
  EXPECT_EQ(WordAtCursor::ModuleName(line, -5), "");
  EXPECT_EQ(WordAtCursor::ModuleName(L"", 0), "");
}

// The document picks the line; one outside it reads as empty.  A text that
// begins with a byte-order mark keeps it in line 0, where the client counts
// it, but it is no part of a word.
TEST(WordAtCursor, TheDocumentsLines) {
  CodeFile file;
  const std::string text =
      "\xEF\xBB\xBF"
      "class Foo {}\nprint(x)\n";
  file.Init(text.data(), text.size(), 1);
  WORD_TYPE type;
  struct Case {
    int line, character;
    const char* word;
    WORD_TYPE type;
  } cases[] = {
      {0, 8, "Foo", WT_DECL_CLASS},  // the mark is character 0
      {0, 0, "class", WT_WORD},     {0, 1, "class", WT_WORD},
      {1, 2, "print", WT_CALL},     {1, -4, "print", WT_CALL},
      {1, 4000, "", WT_WORD},       {2, 0, "", WT_WORD},
      {-1, 3, "", WT_WORD},         {-2147483647 - 1, 3, "", WT_WORD},
      {2147483647, 3, "", WT_WORD},
  };
  for (const Case& c : cases) {
    Position pos{c.line, c.character};
    type = WT_DECL_VAR;
    EXPECT_EQ(file.GetPositionWord(pos, type), c.word) << c.line << ":" << c.character;
    EXPECT_EQ(type, c.type) << c.line << ":" << c.character;
  }
  Position pos{-1, 2};
  EXPECT_EQ(file.GetString(pos, 1), "");
  EXPECT_EQ(file.GetFrontString(pos), "");
  EXPECT_EQ(Shown(file.GetDottedText(pos)), "");
  EXPECT_EQ(file.GetModuleName(pos), "");
  pos = {0, 3};
  EXPECT_EQ(file.GetString(pos, 2), "cl");
  EXPECT_EQ(file.GetFrontString(pos), "cl");
  // The name's start is an index into the document's line, mark included.
  EXPECT_EQ(file.GetNameStart(pos).character, 1);
  pos = {1, 7};
  EXPECT_EQ(file.GetNameStart(pos).character, 6);
}

}  // namespace
