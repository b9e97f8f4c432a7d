/*
 * Checks the protocol records in both directions: small JSON texts are parsed and read into
 * records through `Init`, and filled records are written out and compared with the exact expected
 * text. The reading tests preset fields to telltale values, so that a member left alone can be
 * told from one read as zero or empty. Each `JsonRoot` stays in scope while its `m_pRoot` is read.
 * The writing tests compare whole strings, so member order and omitted members count as much as
 * values.
 */
#include "ProtocolDef.h"

#include <gtest/gtest.h>

#include "Json.h"
#include "RecordJson.h"

TEST(ProtocolDef, ReadersLeaveAbsentMembersAsTheyWere) {
  JsonRoot msg = Json::CreateJson("{\"line\":4}");
  Position p;
  // Preset to a value the message lacks: 7 surviving the read shows that an absent key is skipped,
  // not reset to 0.
  p.character = 7;
  p.Init(msg.m_pRoot);
  EXPECT_EQ(p.line, 4);
  EXPECT_EQ(p.character, 7);
  p.Init(nullptr);
  EXPECT_EQ(p.line, 4);

  JsonRoot wrong = Json::CreateJson("{\"line\":\"3\",\"character\":2}");
  // Present but ill-typed is not the same as absent for a number: `ReadInt` assigns whatever
  // `JsonInt` returns, so the 4 from before is overwritten.
  p.Init(wrong.m_pRoot);
  EXPECT_EQ(p.line, 0);  // a string reads as 0
  EXPECT_EQ(p.character, 2);

  // A position written as a double is its integer value, not the bits of
  // the double.
  JsonRoot real = Json::CreateJson("{\"line\":5.0,\"character\":1e2}");
  p.Init(real.m_pRoot);
  EXPECT_EQ(p.line, 5);
  EXPECT_EQ(p.character, 100);

  JsonRoot change = Json::CreateJson("{\"text\":\"abc\"}");
  TextDocumentContentChangeEvent e;
  e.Init(change.m_pRoot);
  EXPECT_EQ(e.text, "abc");
  EXPECT_TRUE(e.hasText);
  EXPECT_FALSE(e.hasRange);
  EXPECT_EQ(e.rangeLength, 0);
  EXPECT_EQ(e.range.end.character, 0);

  JsonRoot full = Json::CreateJson(
      "{\"range\":{\"start\":{\"line\":1,\"character\":2},\"end\":{\"line\":3,\"character\":4}},"
      "\"rangeLength\":5,\"text\":7}");
  TextDocumentContentChangeEvent f;
  // Filled beforehand because an empty field could not show whether the numeric "text" was skipped
  // or had cleared it.
  f.text = "kept";
  f.Init(full.m_pRoot);
  EXPECT_TRUE(f.hasRange);
  EXPECT_EQ(f.range.start.line, 1);
  EXPECT_EQ(f.range.end.character, 4);
  EXPECT_EQ(f.rangeLength, 5);
  EXPECT_EQ(f.text, "kept");  // not a string: treated as absent
  EXPECT_FALSE(f.hasText);

  JsonRoot nullRange = Json::CreateJson("{\"range\":null,\"text\":\"all\"}");
  TextDocumentContentChangeEvent g;
  // `hasRange` needs a JSON object, not just the key, so a null range marks the change as
  // replacing the whole text.
  g.Init(nullRange.m_pRoot);
  EXPECT_FALSE(g.hasRange);
}

TEST(ProtocolDef, TextsKeepNulBytes) {
  JsonRoot msg = Json::CreateJson("{\"text\":\"a\\u0000b\"}");
  TextDocumentContentChangeEvent e;
  e.Init(msg.m_pRoot);
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // only "a".
  EXPECT_EQ(e.text, std::string("a\0b", 3));
  std::string out = "x";
  EXPECT_FALSE(JsonText(nullptr, out));
  EXPECT_FALSE(JsonTakeText(nullptr, out));
  EXPECT_FALSE(JsonTakeText(msg.m_pRoot, out));  // not a string
  EXPECT_EQ(out, "x");
}

TEST(ProtocolDef, AChangeTakesItsTextOutOfTheMessage) {
  // The whole document is moved, not copied: the message keeps an empty
  // string where the text was.
  JsonRoot msg = Json::CreateJson("{\"text\":\"whole text\"}");
  TextDocumentContentChangeEvent e;
  e.Init(msg.m_pRoot);
  EXPECT_EQ(e.text, "whole text");
  // The member itself must survive the move; the assertion stops the test here, since the next
  // line dereferences it.
  ASSERT_NE(msg.m_pRoot->GetValue("text"), nullptr);
  EXPECT_STREQ(msg.m_pRoot->GetValue("text")->AsString(), "");
}

TEST(ProtocolDef, PositionParams) {
  JsonRoot msg = Json::CreateJson(
      "{\"textDocument\":{\"uri\":\"file:///a.ov\"},\"position\":{\"line\":2,\"character\":9}}");
  TextDocumentPositionParams p;
  p.Init(msg.m_pRoot);
  EXPECT_EQ(p.uri, "file:///a.ov");
  EXPECT_EQ(p.position.line, 2);
  EXPECT_EQ(p.position.character, 9);
}

// A completion request's params: each member absent or ill-typed leaves its
// field as it was, so that the handler's defaults (an invoked request)
// stand.
TEST(ProtocolDef, CompletionParams) {
  // One row holds the params and the fields expected after reading. In the `triggerKind` column, 1
  // means the preset was kept and 0 that a member was present but gave no usable number.
  struct Case {
    const char* params;
    const char* uri;
    int line, character, triggerKind;
    const char* triggerCharacter;
  };
  const Case cases[] = {
      {R"({"textDocument":{"uri":"file:///a.ov"},"position":{"line":2,"character":9},)"
       R"("context":{"triggerKind":2,"triggerCharacter":"."}})",
       "file:///a.ov", 2, 9, 2, "."},
      {R"({})", "", 0, 0, 1, ""},
      {R"({"textDocument":{"uri":7},"position":"x","context":3})", "", 0, 0, 1, ""},
      {R"({"textDocument":"file:///a.ov","context":{}})", "", 0, 0, 1, ""},
      {R"({"context":{"triggerKind":"2","triggerCharacter":1}})", "", 0, 0, 0, ""},
      {R"({"context":{"triggerKind":null,"triggerCharacter":":"}})", "", 0, 0, 0, ":"},
      {R"({"context":{"triggerKind":3}})", "", 0, 0, 3, ""},
      // The kind is read with AsInt: a double reads as its low bits.
      {R"({"context":{"triggerKind":2.0}})", "", 0, 0, 0, ""},
      {R"({"position":{"line":1.5,"character":1e1}})", "", 1, 10, 1, ""},
  };
  for (const Case& c : cases) {
    JsonRoot msg = Json::CreateJson(c.params);
    CompletionParams params;
    // Set before `Init`, as a caller with a default would do. The record's own default of 0 would
    // hide the difference between an absent kind and one read as 0.
    params.context.triggerKind = 1;
    params.Init(msg.m_pRoot);
    EXPECT_EQ(params.uri, c.uri) << c.params;
    EXPECT_EQ(params.position.line, c.line) << c.params;
    EXPECT_EQ(params.position.character, c.character) << c.params;
    EXPECT_EQ(params.context.triggerKind, c.triggerKind) << c.params;
    EXPECT_EQ(params.context.triggerCharacter, c.triggerCharacter) << c.params;
  }
  CompletionParams none;
  none.context.triggerKind = 1;
  // Null params return before the base reader or the context is touched.
  none.Init(nullptr);
  EXPECT_EQ(none.context.triggerKind, 1);
}

TEST(ProtocolDef, Writers) {
  Diagnostic d;
  d.range.start = {1, 2};
  d.range.end = {1, 5};
  // With only the range set, the empty source, message and list and the `kNone` severity must
  // leave no key and no stray comma.
  EXPECT_EQ(
      Appended(d),
      "{\"range\":{\"start\":{\"line\":1,\"character\":2},\"end\":{\"line\":1,\"character\":5}}}");
  d.message = "m";
  d.source = "s";
  d.severity = Diagnostic::kError;
  DiagnosticRelatedInformation info;
  // Only the uri is set; the location's range is still written, as zeros, because `Location` has
  // no flag to omit it.
  info.location.uri = "u";
  info.message = "i";
  d.relatedInformation.push_back(info);
  EXPECT_EQ(
      Appended(d),
      "{\"source\":\"s\",\"severity\":1,\"relatedInformation\":[{\"message\":\"i\",\"location\":{"
      "\"uri\":\"u\","
      "\"range\":"
      "{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":0}}}}],"
      "\"range\":{\"start\":{\"line\":1,\"character\":2},\"end\":{\"line\":1,\"character\":5}},"
      "\"message\":\"m\"}");

  // Unlike a diagnostic's message, an empty `newText` is written: an edit with empty text is a
  // deletion and still needs the member.
  TextEdit edit;
  EXPECT_EQ(
      Appended(edit),
      "{\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":0}},"
      "\"newText\":\"\"}");

  Hover h;
  h.contents.kind = "markdown";
  h.contents.value = "v";
  EXPECT_EQ(Written(h), "{\"contents\":{\"value\":\"v\",\"kind\":\"markdown\"}}");
  h.hasRange = true;
  // `Hover::To` adds "contents" before "range", yet the text has "range" first: the tree writer
  // puts keys in descending order, the order the `AppendJson` methods must follow by hand.
  EXPECT_EQ(
      Written(h),
      "{\"range\":{\"start\":{\"line\":0,\"character\":0},\"end\":{\"line\":0,\"character\":0}},"
      "\"contents\":{\"value\":\"v\",\"kind\":\"markdown\"}}");
}

// Guards the in-class initialisers: readers leave absent members alone, so an uninitialised number
// would reach the caller as garbage.
TEST(ProtocolRecords, FreshRecordsAreEmpty) {
  CompletionItem item;
  EXPECT_EQ(item.kind, 0);
  EXPECT_FALSE(item.deprecated);
  EXPECT_TRUE(item.label.empty() && item.insertText.empty() && item.additionalTextEdits.empty());
  TextEdit edit;
  EXPECT_EQ(edit.range.start.line, 0);
  EXPECT_EQ(edit.range.end.character, 0);
  EXPECT_TRUE(edit.newText.empty());
  CompletionContext context;
  EXPECT_EQ(context.triggerKind, 0);
}
