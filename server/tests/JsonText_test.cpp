// The texts written without a JSON tree, for answers that may carry
// thousands of records: each record's AppendJson, and the notification and
// the answers that carry lists of them. Each must parse as JSON, read back
// as the values written, and be in the form the JSON writer gives the tree it
// parses into (compact, members in descending key order), whatever the texts
// hold (escapes, NUL bytes, non-ASCII, ill-formed UTF-8), whatever the
// numbers and the request's id, with lists empty or not. One table over all
// of them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Json.h"
#include "PublishDiagnostics.h"
#include "SnippetText.h"
#include "textDocumentHandle.h"

namespace {

// A text written straight out, and what it must hold once parsed.
struct TextCase {
  std::string name;
  std::string text;
  std::function<void(JsonObject*)> expect;
};

const std::string kTexts[] = {"",
                              "missing ';'",
                              "a \"quoted\" name",
                              "tab\there\nand\\",
                              std::string("nul\0byte", 8),
                              "\xC3\xA9\xF0\x9F\x98\x80",
                              "\x01\x1F",
                              "bad \xFF\xC3 utf-8"};
const int kNumbers[] = {0, 1, 7, 4096, -1, INT_MAX, INT_MIN};

// A text as a client reads it back: each ill-formed UTF-8 sequence arrives
// as U+FFFD, everything else byte for byte.
std::string Received(const std::string& text) {
  std::string json = "[";
  Json::WriteString(json, text);
  json += ']';
  JsonRoot root = Json::CreateJson(json.c_str());
  JsonObject* value = root.m_pRoot ? root.m_pRoot->GetArrayValue(0) : nullptr;
  return value && value->m_type == JSON_STRING ? static_cast<JsonObjectString*>(value)->m_string
                                               : "(not a string)";
}

void ExpectText(JsonObject* object, const char* key, const std::string& want) {
  JsonObject* value = object->GetValue(key);
  ASSERT_TRUE(value && value->m_type == JSON_STRING) << key;
  EXPECT_EQ(static_cast<JsonObjectString*>(value)->m_string, Received(want)) << key;
}

void ExpectInt(JsonObject* object, const char* key, int want) {
  JsonObject* value = object->GetValue(key);
  ASSERT_TRUE(value && value->m_type == JSON_NUMBER) << key;
  EXPECT_FALSE(static_cast<JsonObjectNumber*>(value)->IsDouble()) << key;
  EXPECT_EQ(value->AsLong(), want) << key;
}

// An object of exactly `members` members.
void ExpectObject(JsonObject* object, int members) {
  ASSERT_TRUE(object && object->m_type == JSON_MAP);
  EXPECT_EQ(object->Size(), members);
}

// Whether an optional member is written exactly when it should be; counts it.
bool Optional(JsonObject* object, const char* key, bool written, int& members) {
  EXPECT_EQ(object->GetValue(key) != nullptr, written) << key;
  if (written) ++members;
  return written && object->GetValue(key);
}

void Expect(JsonObject* object, const Position& p) {
  ExpectObject(object, 2);
  if (!object) return;
  ExpectInt(object, "line", p.line);
  ExpectInt(object, "character", p.character);
}

void Expect(JsonObject* object, const Range& r) {
  ExpectObject(object, 2);
  if (!object) return;
  Expect(object->GetValue("start"), r.start);
  Expect(object->GetValue("end"), r.end);
}

void Expect(JsonObject* object, const Location& l) {
  ExpectObject(object, 2);
  if (!object) return;
  ExpectText(object, "uri", l.uri);
  Expect(object->GetValue("range"), l.range);
}

void Expect(JsonObject* object, const TextEdit& e) {
  ExpectObject(object, 2);
  if (!object) return;
  Expect(object->GetValue("range"), e.range);
  ExpectText(object, "newText", e.newText);
}

void Expect(JsonObject* object, const DiagnosticRelatedInformation& info) {
  ExpectObject(object, 2);
  if (!object) return;
  Expect(object->GetValue("location"), info.location);
  ExpectText(object, "message", info.message);
}

void Expect(JsonObject* object, const Diagnostic& d);
void Expect(JsonObject* object, const CompletionItem& item);

template <class Record>
void ExpectList(JsonObject* list, const std::vector<Record>& records) {
  ASSERT_TRUE(list && list->m_type == JSON_ARR);
  ASSERT_EQ(list->Size(), (int)records.size());
  for (size_t i = 0; i < records.size(); ++i) Expect(list->GetArrayValue((unsigned)i), records[i]);
}

void Expect(JsonObject* object, const Diagnostic& d) {
  ASSERT_TRUE(object && object->m_type == JSON_MAP);
  int members = 1;
  Expect(object->GetValue("range"), d.range);
  if (Optional(object, "severity", d.severity != Diagnostic::kNone, members))
    ExpectInt(object, "severity", d.severity);
  if (Optional(object, "source", !d.source.empty(), members))
    ExpectText(object, "source", d.source);
  if (Optional(object, "message", !d.message.empty(), members))
    ExpectText(object, "message", d.message);
  if (Optional(object, "relatedInformation", !d.relatedInformation.empty(), members))
    ExpectList(object->GetValue("relatedInformation"), d.relatedInformation);
  EXPECT_EQ(object->Size(), members);
}

void Expect(JsonObject* object, const CompletionItem& item) {
  ASSERT_TRUE(object && object->m_type == JSON_MAP);
  int members = 8;
  ExpectText(object, "label", item.label);
  ExpectInt(object, "kind", item.kind);
  ExpectText(object, "detail", item.detail);
  ExpectText(object, "documentation", item.documentation);
  JsonObject* deprecated = object->GetValue("deprecated");
  ASSERT_TRUE(deprecated && deprecated->m_type == JSON_BOOL);
  EXPECT_EQ(deprecated->AsBool(), item.deprecated);
  ExpectText(object, "insertText", item.insertText);
  ExpectText(object, "sortText", item.sortText);
  ExpectInt(object, "insertTextFormat", item.insertTextFormat);
  if (Optional(object, "textEdit", item.hasTextEdit, members))
    Expect(object->GetValue("textEdit"), item.textEdit);
  if (Optional(object, "additionalTextEdits", !item.additionalTextEdits.empty(), members))
    ExpectList(object->GetValue("additionalTextEdits"), item.additionalTextEdits);
  EXPECT_EQ(object->Size(), members);
}

// The answer's envelope: "jsonrpc" "2.0" and the id of `message` as it was
// received (a number as that number, a string as that string), 0 when it
// has none to echo; "result" beside them.
void ExpectAnswer(JsonObject* answer, JsonObject* message) {
  ExpectObject(answer, 3);
  if (!answer) return;
  ExpectText(answer, "jsonrpc", "2.0");
  EXPECT_TRUE(answer->GetValue("result"));
  JsonObject* got = answer->GetValue("id");
  ASSERT_TRUE(got);
  JsonObject* sent = message->GetValue("id");
  if (!sent || (sent->m_type != JSON_NUMBER && sent->m_type != JSON_STRING)) {
    ExpectInt(answer, "id", 0);
    return;
  }
  ASSERT_EQ(got->m_type, sent->m_type);
  if (sent->m_type == JSON_STRING) {
    EXPECT_EQ(static_cast<JsonObjectString*>(got)->m_string,
              static_cast<JsonObjectString*>(sent)->m_string);
    return;
  }
  const bool isDouble = static_cast<JsonObjectNumber*>(sent)->IsDouble();
  ASSERT_EQ(static_cast<JsonObjectNumber*>(got)->IsDouble(), isDouble);
  if (isDouble)
    EXPECT_EQ(got->AsDouble(), sent->AsDouble());
  else
    EXPECT_EQ(got->AsLong(), sent->AsLong());
}

// The record appended behind text already in the string.
template <class Record>
void AddRecord(std::vector<TextCase>& cases, const std::string& name, const Record& record) {
  std::string text = "[";
  record.AppendJson(text);
  text += ']';
  cases.push_back({name, text, [record](JsonObject* list) {
                     ASSERT_EQ(list->Size(), 1);
                     Expect(list->GetArrayValue(0), record);
                   }});
}

Range MakeRange(int a, int b, int c, int d) {
  Range r;
  r.start = {a, b};
  r.end = {c, d};
  return r;
}

void AddRecords(std::vector<TextCase>& cases) {
  for (int line : kNumbers)
    for (int character : {0, -1, INT_MAX}) AddRecord(cases, "Position", Position{line, character});
  AddRecord(cases, "Range", Range());
  AddRecord(cases, "Range", MakeRange(INT_MIN, 3, 2147483647, -1));
  for (const std::string& text : kTexts) {
    Location location;
    location.uri = "file:///a" + text + ".ov";
    location.range = MakeRange(1, 2, 3, 4);
    AddRecord(cases, "Location " + text, location);
    TextEdit edit;
    edit.newText = text;
    AddRecord(cases, "TextEdit " + text, edit);
    DiagnosticRelatedInformation info;
    info.location = location;
    info.message = text;
    AddRecord(cases, "DiagnosticRelatedInformation " + text, info);
    Diagnostic d;
    d.range = MakeRange(0, 0, 0, 5);
    d.message = text;
    AddRecord(cases, "Diagnostic " + text, d);
    d.source = text + "src";
    d.severity = Diagnostic::kError;
    d.relatedInformation = {info, DiagnosticRelatedInformation()};
    AddRecord(cases, "Diagnostic with source and related " + text, d);
    d.message.clear();
    d.relatedInformation.resize(1);
    AddRecord(cases, "Diagnostic without message " + text, d);
  }

  CompletionItem item;
  AddRecord(cases, "CompletionItem fresh", item);
  item.label = std::string("n\0ul\x01", 5) + "\xC3\xA9\xF0\x9F\x98\x80";
  item.insertText = "q(${1:\"a\\$\x01\"})";
  item.kind = 21;
  item.detail = " \"Sums\" \\ all\r\n";
  item.documentation = "doc\t/";
  item.deprecated = true;
  item.sortText = "990000000100";
  item.insertTextFormat = 2;
  AddRecord(cases, "CompletionItem filled", item);
  item.additionalTextEdits.resize(2);
  item.additionalTextEdits[0].newText = "import lib/x\n";
  item.additionalTextEdits[1].range = MakeRange(3, 4, -1, 2147483647);
  AddRecord(cases, "CompletionItem with edits", item);
  item.hasTextEdit = true;
  item.textEdit.range = MakeRange(0, 7, 0, 12);
  item.textEdit.newText = "lib/a\\$b\"\x01";
  AddRecord(cases, "CompletionItem with its own edit", item);
  item.additionalTextEdits.clear();
  AddRecord(cases, "CompletionItem with its own edit alone", item);
  // The most text an item can take, written into the room reserved for it:
  // every byte of its texts a six-byte escape, the longest numbers.
  CompletionItem widest;
  widest.label = widest.insertText = widest.detail = widest.documentation = widest.sortText =
      std::string(12, '\x01');
  widest.kind = widest.insertTextFormat = INT_MIN;
  AddRecord(cases, "CompletionItem widest", widest);
}

// Random notifications: every optional member present or not, texts that
// need escapes, columns of every size.
void AddNotifications(std::vector<TextCase>& cases) {
  std::mt19937 rng(11);
  auto text = [&] { return kTexts[rng() % (sizeof kTexts / sizeof kTexts[0])]; };
  auto number = [&] { return kNumbers[rng() % (sizeof kNumbers / sizeof kNumbers[0])]; };
  auto range = [&] {
    Range r;
    r.start.line = number();
    r.start.character = number();
    r.end.line = number();
    r.end.character = number();
    return r;
  };
  for (int round = 0; round < 2000; ++round) {
    textDocument::publishDiagnostics note;
    note.uri = "file:///a" + text() + ".ov";
    const int count = (int)(rng() % 4);
    for (int i = 0; i < count; ++i) {
      Diagnostic d;
      d.range = range();
      d.source = rng() % 2 ? text() : "";
      d.severity = rng() % 2 ? Diagnostic::kError : Diagnostic::kNone;
      d.message = text();
      const int related = (int)(rng() % 3);
      for (int k = 0; k < related; ++k) {
        DiagnosticRelatedInformation info;
        info.location.uri = text();
        info.location.range = range();
        info.message = text();
        d.relatedInformation.push_back(info);
      }
      note.diagnostics.push_back(d);
    }
    cases.push_back({"publishDiagnostics round " + std::to_string(round), note.ToText(),
                     [note](JsonObject* sent) {
                       ExpectObject(sent, 3);
                       ExpectText(sent, "jsonrpc", "2.0");
                       ExpectText(sent, "method", "textDocument/publishDiagnostics");
                       JsonObject* params = sent->GetValue("params");
                       ExpectObject(params, 2);
                       if (!params) return;
                       ExpectText(params, "uri", note.uri);
                       ExpectList(params->GetValue("diagnostics"), note.diagnostics);
                     }});
  }
}

// The formatting answer, whatever the request's id and whatever the new
// texts hold.
void AddFormattingAnswers(std::vector<TextCase>& cases) {
  std::vector<TextEdit> edits(4);
  edits[0].newText = "a \"quoted\" \\ path\r\n";
  edits[1].newText = std::string("tab\tnul\0bell\x07", 13) + "\xC3\xA9\xF0\x9F\x98\x80";
  edits[2].range.start = {7, 0};
  edits[2].range.end = {2147483647, -1};
  edits[3].newText = "";
  const char* messages[] = {R"({"id":4})",   R"({"id":"x\"y"})",
                            R"({"id":2.5})", R"({"id":null})",
                            R"({})",         R"({"id":-9007199254740993})"};
  for (const std::vector<TextEdit>& list : {edits, std::vector<TextEdit>()}) {
    for (const char* text : messages) {
      JsonRoot message = Json::CreateJson(text);
      cases.push_back({"formatting " + std::to_string(list.size()) + " edits " + text,
                       textDocument::formatting::Answer(message.m_pRoot, list),
                       [text, list](JsonObject* answer) {
                         JsonRoot message = Json::CreateJson(text);
                         ExpectAnswer(answer, message.m_pRoot);
                         ExpectList(answer->GetValue("result"), list);
                       }});
    }
  }
}

// The completion answer of items as the workspace finds them, prepared and
// written by the handler: each item with its place in the list as sort
// text, and its insert text plain unless the client takes snippets.
void AddCompletionAnswers(std::vector<TextCase>& cases) {
  std::vector<CompletionItem> items(3);
  items[0].label = "add(a,b)";
  items[0].kind = 3;
  items[0].insertText = "add(${1:a},${2:b})";
  items[0].detail = " \"Sums\" \\ all\r\n";
  items[1].label = std::string("n\0ul\x01", 5) + "\xC3\xA9\xF0\x9F\x98\x80";
  items[1].insertText = "q(${1:\"a\\$\x01\"})";  // a plain text that needs escapes too
  items[1].documentation = "doc\t/";
  items[1].deprecated = true;
  items[1].additionalTextEdits.resize(2);
  items[1].additionalTextEdits[0].newText = "import lib/x\n";
  items[1].additionalTextEdits[1].range = {{3, 4}, {-1, 2147483647}};
  items.resize(120, items[0]);  // sort texts past the hundredth item
  // The most text an item can take, written into the room reserved for it:
  // every byte of its texts a six-byte escape, the longest kind, a sort text
  // of twelve characters.
  CompletionItem widest;
  widest.label = widest.insertText = widest.detail = widest.documentation = std::string(9, '\x01');
  widest.kind = INT_MIN;
  items.push_back(widest);
  const char* messages[] = {R"({"id":4})", R"({"id":"q\"1"})", R"({"id":1.25})", R"({})"};
  for (bool snippets : {true, false})
    for (const char* text : messages) {
      JsonRoot message = Json::CreateJson(text);
      std::vector<CompletionItem> want = items;
      for (size_t i = 0; i < want.size(); ++i) {
        want[i].sortText = textDocument::GetSortString((int)i);
        want[i].insertTextFormat = snippets ? 2 : 1;
        if (!snippets) want[i].insertText = SnippetToPlainText(want[i].insertText);
      }
      std::vector<CompletionItem> sent = items;
      cases.push_back(
          {std::string("completion ") + text + (snippets ? " with snippets" : " as plain text"),
           textDocument::completion::Answer(message.m_pRoot, sent, snippets),
           [text, want](JsonObject* answer) {
             JsonRoot message = Json::CreateJson(text);
             ExpectAnswer(answer, message.m_pRoot);
             ExpectList(answer->GetValue("result"), want);
           }});
    }
}

TEST(JsonText, ParsesBackAsWhatWasWrittenInTheJsonWritersForm) {
  std::vector<TextCase> cases;
  AddRecords(cases);
  AddNotifications(cases);
  AddFormattingAnswers(cases);
  AddCompletionAnswers(cases);
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    JsonRoot parsed = Json::CreateJson(c.text.c_str());
    ASSERT_TRUE(parsed.m_pRoot);
    // The form a client has always been sent: the JSON writer's own, which
    // the tree of these values would give.
    EXPECT_EQ(Json::CreateString(parsed), c.text);
    c.expect(parsed.m_pRoot);
  }
}

}  // namespace
