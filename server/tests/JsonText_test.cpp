// The texts written without a JSON tree, for answers that may carry
// thousands of records: each record's AppendJson, and the notification and
// the answers that carry lists of them. Each must be exactly the text the
// tree's writer gives for the same values, whatever the texts hold (escapes,
// NUL bytes, non-ASCII, ill-formed UTF-8), whatever the numbers and the
// request's id, with lists empty or not. One table over all of them.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "Json.h"
#include "PublishDiagnostics.h"
#include "RecordJson.h"
#include "SnippetText.h"
#include "textDocumentHandle.h"

namespace {

struct TextCase {
  std::string name;
  std::string text;  // written straight out
  std::string tree;  // written through the JSON tree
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

// The record appended behind text already in the string, against the
// record's tree.
template <class Record>
void AddRecord(std::vector<TextCase>& cases, const std::string& name, const Record& record) {
  std::string text = "[";
  record.AppendJson(text);
  cases.push_back({name, text, "[" + Written(record)});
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
    JsonRoot json = note.ToJson();
    cases.push_back({"publishDiagnostics round " + std::to_string(round), note.ToText(),
                     Json::CreateString(json)});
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
      JsonRoot tree = NewResponse(message.m_pRoot);
      JsonObject* result = tree.m_pRoot->AddArray("result");
      for (const TextEdit& edit : list) edit.To(result->PushObject());
      cases.push_back({"formatting " + std::to_string(list.size()) + " edits " + text,
                       textDocument::formatting::Answer(message.m_pRoot, list),
                       Json::CreateString(tree)});
    }
  }
}

// The completion answer of items as the workspace finds them, prepared and
// written by the handler; the tree is built here member by member as the
// handler built it before items wrote themselves.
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
      JsonRoot tree = NewResponse(message.m_pRoot);
      JsonObject* result = tree.m_pRoot->AddArray("result");
      for (size_t i = 0; i < items.size(); ++i) {
        const CompletionItem& item = items[i];
        JsonObject* object = result->PushObject();
        object->AddString("label", item.label);
        object->AddInt("kind", item.kind);
        object->AddString("detail", item.detail);
        object->AddString("documentation", item.documentation);
        object->AddBool("deprecated", item.deprecated);
        object->AddString("insertText",
                          snippets ? item.insertText : SnippetToPlainText(item.insertText));
        object->AddString("sortText", textDocument::GetStorString((int)i));
        object->AddInt("insertTextFormat", snippets ? 2 : 1);
        if (item.additionalTextEdits.empty()) continue;
        JsonObject* edits = object->AddArray("additionalTextEdits");
        for (const TextEdit& edit : item.additionalTextEdits) edit.To(edits->PushObject());
      }
      std::vector<CompletionItem> sent = items;
      cases.push_back(
          {std::string("completion ") + text + (snippets ? " with snippets" : " as plain text"),
           textDocument::completion::Answer(message.m_pRoot, sent, snippets),
           Json::CreateString(tree)});
    }
}

TEST(JsonText, IsWhatTheJsonTreeWrites) {
  std::vector<TextCase> cases;
  AddRecords(cases);
  AddNotifications(cases);
  AddFormattingAnswers(cases);
  AddCompletionAnswers(cases);
  for (const TextCase& c : cases) EXPECT_EQ(c.text, c.tree) << c.name;
}

}  // namespace
