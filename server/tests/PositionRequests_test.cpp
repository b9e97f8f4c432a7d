// The handlers of the requests about a position, "textDocument/hover" and
// "textDocument/definition", as the client sees their answers.
#include <gtest/gtest.h>

#include <string>

#include "DocumentUri.h"
#include "Frame.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "ServerOutput.h"
#include "TempDir.h"
#include "textDocumentHandle.h"

namespace {

// The handlers are called directly here, with no request loop around them, so a handler that stays
// silent shows up as an empty string and not as an error answer.
class PositionRequests : public ::testing::Test {
 protected:
  std::string Run(IHandle& handler, const std::string& json) { return m_output.Run(handler, json); }
  // A request of `method` at (line, character) of `uri`, with its id as JSON text.
  static std::string Request(const std::string& method, const std::string& id,
                             const std::string& uri, int line, int character) {
    // The id and the uri are pasted in unescaped, so a string id has to bring its own quotes and
    // any escapes inside them.
    return "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"method\":\"" + method +
           "\",\"params\":{\"textDocument\":{\"uri\":\"" + uri +
           "\"},\"position\":{\"line\":" + std::to_string(line) +
           ",\"character\":" + std::to_string(character) + "}}}";
  }
  void OpenDocument(const std::string& uri, const std::string& text) {
    // Opening a document can write diagnostics to the client; they are drained here so that the
    // next Run returns the handler's answer alone.
    g_WorkSpace.OnTextDocumentDidOpen(uri, 1, text);
    m_output.Take();
  }

  TempDir dir;
  textDocument::hover hover;
  textDocument::definition definition;

 private:
  ServerOutput m_output;
};

TEST_F(PositionRequests, HoverAnswersNullAsThisExactText) {
  const std::string nowhere = DocumentUri::FromPath(dir.path() + "/nowhere.ov");
  // The id must come back in the form it was sent. 8589934593 is 2^33 + 1, so an id kept in 32
  // bits would come back as another number.
  struct Case {
    std::string id, answer;
  } cases[] = {
      {"7", R"({"jsonrpc":"2.0","id":7,"result":null})"},
      {R"("h-1")", R"({"jsonrpc":"2.0","id":"h-1","result":null})"},
      {R"("a\"b")", R"({"jsonrpc":"2.0","id":"a\"b","result":null})"},
      {"8589934593", R"({"jsonrpc":"2.0","id":8589934593,"result":null})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(hover, Request("textDocument/hover", c.id, nowhere, 0, 0)), Frame(c.answer))
        << c.id;

  // A word nothing declares, in a document the server holds.
  const std::string uri = DocumentUri::FromPath(dir.path() + "/h.ov");
  // unknownName covers characters 22 to 32 of the line, so position 25 falls inside the word and
  // the null comes from the failed lookup.
  OpenDocument(uri, "function f() { return unknownName; }\n");
  EXPECT_EQ(Run(hover, Request("textDocument/hover", "9", uri, 0, 25)),
            Frame(R"({"jsonrpc":"2.0","id":9,"result":null})"));
}

TEST_F(PositionRequests, AnswersInTheEnvelope) {
  const std::string uri = DocumentUri::FromPath(dir.path() + "/e.ov");
  // In the second line, "new " ends at character 25, so 26 is the first letter of the used name
  // Wheel.
  OpenDocument(uri, "class Wheel {}\nfunction f() { return new Wheel(); }\n");
  EXPECT_EQ(Run(hover, Request("textDocument/hover", "\"x\"", uri, 1, 26)),
            Frame(R"({"result":{"contents":{"value":"@global\n\n```orvane\nclass Wheel\n```",)"
                  R"("kind":"markdown"}},"jsonrpc":"2.0","id":"x"})"));
  // The range covers the name alone: Wheel starts at character 6, after "class ", and its end, 11,
  // is exclusive.
  EXPECT_EQ(
      Run(definition, Request("textDocument/definition", "4", uri, 1, 26)),
      Frame(R"({"result":[{"uri":")" + uri +
            R"(","range":{"start":{"line":0,"character":6},"end":{"line":0,"character":11}}}],)"
            R"("jsonrpc":"2.0","id":4})"));
  // Character 2 lies inside the keyword "function". Definition reports nothing found as an empty
  // list, where hover reports null.
  EXPECT_EQ(Run(definition, Request("textDocument/definition", "5", uri, 1, 2)),
            Frame(R"({"result":[],"jsonrpc":"2.0","id":5})"));
}

// Without "params" neither handler answers; the request loop then answers
// Invalid params.
TEST_F(PositionRequests, WithoutParamsNothingIsSent) {
  EXPECT_EQ(Run(hover, R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover"})"), "");
  EXPECT_EQ(Run(definition, R"({"jsonrpc":"2.0","id":2,"method":"textDocument/definition"})"), "");
}

}  // namespace
