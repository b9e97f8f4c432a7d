// What stands around a cursor on one line of a document, told from the
// punctuation alone (no parse): the word under the cursor and its kind, the
// characters before it, the expression that ends at it and the module name
// before a "::".  Each reads one wide line (one code point per element) and a
// cursor index into it (the element right of the cursor); a cursor outside
// the line is taken as its nearest end.  Texts come back in UTF-8.
#pragma once

#include <string>
#include <string_view>

// The kind of the word under the cursor.  The values are fixed; 4 is unused.
enum WORD_TYPE {
  WT_WORD = 1,               // a plain name: «count»
  WT_CALL = 2,               // a name followed by "(": «print(»
  WT_NEW_CLASS = 3,          // «new Foo(», «class A extends Foo»
  WT_MEMBER = 5,             // «a.b», «M::v.b»
  WT_MEMBER_CALL = 6,        // «a.b(», «M::v.b(»
  WT_MODULE_MEMBER = 7,      // «M::x»
  WT_MODULE_CALL = 8,        // «M::f(»
  WT_MODULE_NAME = 9,        // «M» of «M::x»
  WT_NEW_MODULE_CLASS = 10,  // «new M::C(», «extends M::C»
  WT_DECL_CLASS = 11,        // the name after a leading "class"
  WT_DECL_MODULE = 12,       // the name after a leading "module"
  WT_DECL_FUNCTION = 13,     // the name after a leading "function"
  WT_DECL_VAR = 14,          // the name after a leading "var"
};

namespace WordAtCursor {

// The word under the cursor and its kind (WT_WORD whenever nothing else
// applies).  A declaration keyword counts only as the first word of its line.
std::string Word(std::wstring_view line, int cursor, WORD_TYPE& type);

// The n characters left of the cursor; "" when there are fewer.
std::string Before(std::wstring_view line, int cursor, int n);

// The expression that ends at the cursor (a dotted chain such as «a.b.c»).
std::string Expression(std::wstring_view line, int cursor);

// What stands before a typed "." (without that "."): a chain of names,
// which a call's result may start.
struct DottedText {
  // The names: «a.b» of «a.b.»; after a call's result those that follow
  // it («x.y» of «f(1).x.y.», "" of «f(1).»).  A text that follows an index
  // begins with "." («.b» of «a[0].b.»).
  std::string names;
  bool call = false;  // a call's result starts the chain
  // The called name, the one right before the call's "(" («next» of
  // «a.get(1).next(2).»), "" when none stands there («(a.b).»).
  std::string function;
  // The module written right before the called name («M» of «M::f(1).»),
  // or, when no call starts the chain, before its first name («M» of
  // «M::v.x.»); else "".
  std::string module;
};

// For a cursor right after a typed ".": what stands before it.  A "(" still
// open before the "." is no call's: «print(x.» gives the names «x»; only a
// "(" closed before the "." is a call's («f(x).»).  A string or character
// literal is one piece: the brackets, dots and colons it holds count for
// nothing («s.find("a(").»).
DottedText DottedExpression(std::wstring_view line, int cursor);

// Where the name that ends at the cursor begins: the index after the
// nearest character left of it that ends a word ("." and ":" among them);
// the cursor itself when such a character stands right left of it.
int NameStart(std::wstring_view line, int cursor);

// For a cursor right after "::": the module name in front of it.
std::string ModuleName(std::wstring_view line, int cursor);

}  // namespace WordAtCursor
