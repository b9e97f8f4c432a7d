// The return-type and callback tables that inference reads: their rows by
// key, their deliberate disagreements with the method records, and what a
// script's variables learn from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogDump.h"
#include "Compile.h"
#include "NormalClass.h"

namespace {

using Texts = std::vector<std::string>;

class ReturnTypes : public ::testing::Test {
 protected:
  NormalClass catalog_;
};

TEST_F(ReturnTypes, TheTablesHoldTheirRowsAndNoMore) {
  EXPECT_EQ(catalog_.m_funcReturnType.size(), 65u);
  EXPECT_EQ(catalog_.m_funcReturnBaseType.size(), 189u);
  EXPECT_EQ(catalog_.m_classFuncParmType.size(), 1u);
  // As the dump tool prints them.
  JsonObject* root = CatalogDump().json.m_pRoot;
  EXPECT_EQ(MemberKeys(Member(root, "returnType")).size(), 65u);
  EXPECT_EQ(MemberKeys(Member(root, "returnBaseType")).size(), 189u);
  EXPECT_EQ(JsonTexts(Member(Member(root, "callbackParms"), "DoAction")),
            (Texts{"HttpServerRequest", "HttpServerResponse"}));
}

TEST_F(ReturnTypes, RowsByKey) {
  struct Case {
    const char* key;
    const char* cls;
    const char* base;
  } cases[] = {
      {"Json.get", "Json", ""},
      {"Json.keys", "Array", ""},
      {"Json.getLong", "", "long"},
      {"Json.toJsonString", "", ""},  // no return type in its record either
      {"File.read", "", "string"},    // one row for both forms
      {"File.readBytes", "", "int"},
      {"Map.add", "", "bool"},
      {"Map.get", "", ""},
      {"List.fornt", "", "bool"},
      {"Time.strftime", "", "string"},
      {"Time.strptime", "", ""},
      // One Xml record "removeChild" returns "bool", yet the key has no row.
      {"Xml.removeChild", "", ""},
      {"XmlNode.removeChild", "", "bool"},
      {"Xml.findChildByPath", "XmlNode", ""},
      {"XmlNode.nextChild", "XmlNode", ""},
      {"XmlAttribute.next", "XmlAttribute", ""},
      {"XmlNode.getAttributeUInt", "", "int"},
      {"IniFile.findSection", "", "int"},
      {"Excel.getWorksheet", "ExcelSheet", ""},
      {"ExcelSheet.addCell", "ExcelCell", ""},
      {"ExcelSheet.getIndex", "", "int"},
      {"ExcelCell.getDouble", "", "float"},
      // Keys of classes and modules that other builders register.
      {"HttpServer.getMIME", "Map", ""},
      {"HttpClientRequest.flush", "HttpClientResponse", ""},
      {"CLibStructData.getArray", "CLibArray", ""},
      {"MySQL.getLong", "", "long"},
      {"MySQL.escapeString", "", "string"},
      {"SQLite.escapeString", "", ""},
      {"Lock.lock", "", "bool"},
      {"WebSocketModule.connect", "", ""},
      {"WebSocketModule.getSocketCount", "", "int"},
      {"os::stat", "os::DirFile", ""},
      {"os::getDirList", "Array", ""},
      {"net::getsockname", "net::socket_addr", ""},
      {"logger::getLogger", "logger::Logger", ""},
      // Keys are exact.
      {"json.get", "", ""},
      {"Json.Get", "", ""},
      {"get", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(catalog_.GetFuncReturnType(c.key), c.cls) << c.key;
    EXPECT_EQ(catalog_.GetFuncReturnBaseType(c.key), c.base) << c.key;
  }
}

TEST_F(ReturnTypes, TwoReturnedClassesAreNoClassOfTheCatalog) {
  EXPECT_EQ(catalog_.GetClass("os::DirFile"), nullptr);
  EXPECT_EQ(catalog_.GetClass("net::socket_addr"), nullptr);
}

TEST_F(ReturnTypes, TheCallbackRowNeedsItsExactParameterCount) {
  ClassFuncParmType* row = catalog_.GetClassFuncParmType("DoAction", 2);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->parmTypes, (Texts{"HttpServerRequest", "HttpServerResponse"}));
  for (int count : {0, 1, 3, -2})
    EXPECT_EQ(catalog_.GetClassFuncParmType("DoAction", count), nullptr);
  EXPECT_EQ(catalog_.GetClassFuncParmType("doAction", 2), nullptr);
}

// Every key of the classes built here names a method of that class, and a
// class it returns is one of these classes: a misspelt key would never be
// asked.
TEST_F(ReturnTypes, KeysOfTheseClassesNameTheirMethods) {
  const Texts classes = {"Array", "Map",        "List",     "Time",         "File",
                         "Json",  "Xml",        "XmlNode",  "XmlAttribute", "IniFile",
                         "Excel", "ExcelSheet", "ExcelCell"};
  size_t rows = 0;
  for (const auto* table : {&catalog_.m_funcReturnType, &catalog_.m_funcReturnBaseType}) {
    for (const auto& row : *table) {
      size_t dot = row.first.find('.');
      if (dot == std::string::npos) continue;
      std::string owner = row.first.substr(0, dot);
      if (std::find(classes.begin(), classes.end(), owner) == classes.end()) continue;
      ++rows;
      ClassStruct* cls = catalog_.GetClass(owner);
      ASSERT_NE(cls, nullptr) << row.first;
      EXPECT_NE(cls->GetNameFunc(row.first.substr(dot + 1)), nullptr) << row.first;
      if (table == &catalog_.m_funcReturnType) {
        EXPECT_NE(catalog_.GetClass(row.second), nullptr) << row.first;
      }
    }
  }
  EXPECT_EQ(rows, 31u + 65u);  // rows of returned classes and of base types
}

TEST_F(ReturnTypes, ARebuildWritesTheSameRows) {
  const auto classes = catalog_.m_funcReturnType;
  const auto bases = catalog_.m_funcReturnBaseType;
  catalog_.Init("_init_");
  EXPECT_EQ(catalog_.m_funcReturnType, classes);
  EXPECT_EQ(catalog_.m_funcReturnBaseType, bases);
  ASSERT_NE(catalog_.GetClassFuncParmType("DoAction", 2), nullptr);
}

// What a script's variables learn from the rows when the document is parsed.
TEST_F(ReturnTypes, AVariableIsTypedFromTheRowOfTheMethodItIsAssigned) {
  Compile doc(nullptr);
  doc.Init(
      "function f() {\n"
      "  j = new Json();\n"
      "  k = j.get(\"a\");\n"
      "  n = j.size();\n"
      "  x = new Xml();\n"
      "  r = x.removeChild(\"a\");\n"
      "  node = x.findChild(\"root\");\n"
      "  b = node.removeChild(\"a\");\n"
      "  attr = node.firstAttribute();\n"
      "}\n");
  struct Case {
    const char* name;
    Texts classes;
    Texts bases;
  } cases[] = {
      {"j", {"Json"}, {}},
      {"k", {"Json"}, {}},
      {"n", {}, {"int"}},
      {"r", {}, {}},
      {"node", {"XmlNode"}, {}},
      {"b", {}, {"bool"}},
      {"attr", {"XmlAttribute"}, {}},
  };
  for (const Case& c : cases) {
    ProStruct* local = doc.GetFuncProperty("f", c.name);
    ASSERT_NE(local, nullptr) << c.name;
    EXPECT_EQ(local->classNames, c.classes) << c.name;
    EXPECT_EQ(local->baseTypes, c.bases) << c.name;
  }
}

}  // namespace
