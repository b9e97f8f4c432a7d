// The plain text a snippet inserts, for clients that expand no snippets.
#include "SnippetText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SnippetToPlainText, TabStopsGiveTheirPlaceholdersAndEscapesAreUndone) {
  struct {
    const char* snippet;
    const char* plain;
  } cases[] = {
      // what the server's items hold
      {"put(${1:item})", "put(item)"},
      {"add(${1:a\\$},${2:b})", "add(a$,b)"},
      {"lib/a\\$b", "lib/a$b"},
      {"f()", "f()"},
      {"", ""},
      // escapes
      {"\\}", "}"},
      {"\\\\", "\\"},
      {"\\\\${1:x}", "\\x"},
      {"a\\nb\\", "a\\nb\\"},  // a backslash before anything else stays
      {"${1:x\\}y}", "x}y"},
      // tab stops without a placeholder
      {"f($1, ${2})$0", "f(, )"},
      {"$12x", "x"},
      // nested placeholders, and a closing brace outside any
      {"${1:a${2:b}c}d", "abcd"},
      {"${1:${2:${3:deep}}}", "deep"},
      {"a}b", "a}b"},
      {"${1:a}}", "a}"},
      // choices: the first option
      {"${1|one,two|}", "one"},
      {"${1|a\\,b,c|}!", "a,b!"},
      {"${1|a,b", "${1|a,b"},
      {"${x|a|}", "${x|a|}"},
      // variables: their default, else nothing
      {"$TM_FILENAME.", "."},
      {"${name:def}", "def"},
      {"${name}", ""},
      // no snippet syntax: as written
      {"$", "$"},
      {"${", "${"},
      {"${}", "${}"},
      {"$ x", "$ x"},
      {"${1 }", "${1 }"},
      {"${1:abc", "${1:abc"},
      {"${1:a${2:b}", "${1:ab"},
      {"${1:a${2:b", "${1:a${2:b"},
      {"x${1:a}${2:b", "xa${2:b"},
  };
  for (const auto& c : cases) {
    std::string plain = SnippetToPlainText(c.snippet);
    EXPECT_EQ(plain, c.plain) << c.snippet;
    EXPECT_LE(plain.size(), std::string(c.snippet).size()) << c.snippet;
  }
}

}  // namespace
