// The plain-text form of the hover cards: the markdown card's lines without
// its fences.
#include "HoverPlainText.h"

#include <gtest/gtest.h>

#include <string>

TEST(HoverPlainText, TheCardsLinesWithoutItsFences) {
  struct Case {
    const char* what;
    std::string markdown;
    std::string plain;
  } cases[] = {
      {"a declaration", "@local\n\n```orvane\nvar n: int\n```", "@local\n\nvar n: int"},
      {"with its documentation and example",
       "@global\n\n```orvane\nclass Array\n```\n\n```\nOrdered.\n```\n\n```\nvar a = [1];\n```",
       "@global\n\nclass Array\n\nOrdered.\n\nvar a = [1];"},
      {"a constant's documentation under it in its block",
       "@global\n\n```orvane\nconst N = 3\n Three.\n```", "@global\n\nconst N = 3\n Three."},
      {"lines of several lines and empty ones",
       "@member\n\n```orvane\nfunction f()\n```\n\n```\n One.\n\n Two.\n```",
       "@member\n\nfunction f()\n\n One.\n\n Two."},
      // Inside a fence only "```" alone closes it, as in markdown: a line
      // that begins with it otherwise is text.
      {"a documentation that holds a fence with a language",
       "@global\n\n```orvane\nfunction g()\n```\n\n```\n```js\nx()\n```",
       "@global\n\nfunction g()\n\n```js\nx()"},
      {"no fence", "@global", "@global"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hover hover;
    hover.contents.kind = "markdown";
    hover.contents.value = c.markdown;
    hover.hasRange = true;
    hover.range.start.line = 4;
    HoverCard::ToPlainText(hover);
    EXPECT_EQ(hover.contents.kind, "plaintext");
    EXPECT_EQ(hover.contents.value, c.plain);
    EXPECT_TRUE(hover.hasRange);
    EXPECT_EQ(hover.range.start.line, 4);
  }
}
