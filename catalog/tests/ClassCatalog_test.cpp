// The built-in classes Array to ExcelCell: their shape as the dump tool
// prints it, and exact records where a slip of data entry would show.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogDump.h"
#include "CompileState.h"
#include "CompletionDump.h"
#include "CompletionItems.h"
#include "NormalClass.h"

namespace {

using Texts = std::vector<std::string>;

// What one built-in class is expected to look like. The counts stand apart because they need not
// agree: XmlNode has one form and one description but no example. canNew is independent of them as
// well, as XmlNode has a constructor form and still cannot be created.
struct Shape {
  const char* key;
  bool canNew;
  size_t forms, docs, examples, methods;
  Texts imports;
};

// The classes in the order they are registered. ExcelSheet holds its
// "getIndex" once.
const Shape kShapes[] = {
    {"Array", true, 1, 1, 1, 6, {}},
    {"Map", true, 1, 1, 1, 6, {}},
    {"List", true, 1, 1, 1, 14, {}},
    {"Time", true, 2, 2, 2, 19, {}},
    {"File", true, 2, 2, 2, 14, {}},
    {"Json", true, 2, 2, 2, 20, {}},
    {"Xml", true, 2, 2, 2, 15, {}},
    {"XmlNode", false, 1, 1, 0, 28, {}},
    {"XmlAttribute", false, 1, 1, 0, 9, {}},
    {"IniFile", true, 2, 2, 2, 19, {}},
    {"Excel", true, 1, 1, 1, 8, {"OVExcel.code"}},
    {"ExcelSheet", false, 0, 0, 0, 19, {}},
    {"ExcelCell", false, 0, 0, 0, 20, {}},
};

// A missing member or one of another type gives 99999 instead of 0. Otherwise ExcelSheet, whose
// form, description and example counts are expected to be 0, would pass even if those lists were
// absent from the output.
size_t Length(JsonObject* list) { return list && list->m_type == JSON_ARR ? list->Size() : 99999; }

TEST(ClassCatalog, EachClassHasTheFormsMethodsAndImportsOfItsTable) {
  JsonObject* classes = Member(CatalogDump().json.m_pRoot, "classes");
  ASSERT_NE(classes, nullptr);
  for (const Shape& want : kShapes) {
    SCOPED_TRACE(want.key);
    JsonObject* cls = Member(classes, want.key);
    ASSERT_NE(cls, nullptr);
    JsonObject* canNew = Member(cls, "canNew");
    ASSERT_NE(canNew, nullptr);
    EXPECT_EQ(canNew->AsBool(), want.canNew);
    EXPECT_EQ(Length(Member(cls, "ctorParms")), want.forms);
    EXPECT_EQ(Length(Member(cls, "ctorDocs")), want.docs);
    EXPECT_EQ(Length(Member(cls, "ctorExamples")), want.examples);
    EXPECT_EQ(Length(Member(cls, "methods")), want.methods);
    EXPECT_EQ(JsonTexts(Member(cls, "imports")), want.imports);
    // The std::string on the right makes this a comparison of characters; two bare char pointers
    // would be compared by address.
    EXPECT_EQ(Member(cls, "name")->AsString(), std::string(want.key));
    // Built-in classes belong to no module, so the member is present but holds an empty text.
    EXPECT_EQ(Member(cls, "moduleName")->AsString(), std::string());
  }
}

// Texts reach the output as their real characters: a description that holds
// a backslash and "n" is printed with an escaped backslash, a line feed of
// an example as the escape of a line feed.
TEST(ClassCatalog, TheDumpPrintsTextsAsTheirCharacters) {
  // The search runs over the raw output, not the parsed tree, because parsing would undo the very
  // escapes this test is about.
  const std::string& out = CatalogDump().out;
  // Two levels of escaping meet here. The four backslashes in this literal are two in the output,
  // which a JSON reader turns into the one backslash the description really holds, followed by the
  // letter n.
  EXPECT_NE(out.find("\"Read a line from the file, ends with '\\\\n'.\""), std::string::npos);
  // Here the literal's two backslashes are one in the output, so the sequence is JSON's escape for
  // a real line feed. The quotes around the word string are likewise escaped once for JSON and
  // once more for C++.
  EXPECT_NE(out.find("\"var a = new Array(1,2);\\nvar a = [1,2,\\\"string\\\"];\""),
            std::string::npos);
  EXPECT_NE(out.find("\"var bytes = new ByteArray();\\r\\nvar v = myFile.readBytes(bytes);"),
            std::string::npos);
}

// Works on a catalog built inside the test process, apart from the dump tool. GoogleTest makes a
// new fixture object for each test, so each one starts with a newly constructed catalog_.
class BuiltCatalog : public ::testing::Test {
 protected:
  // Looks a class up and returns it by reference, so the tests need no null checks. An unknown key
  // records a failure without stopping the test and yields an empty record, static so that the
  // reference outlives the call.
  ClassStruct& Class(const char* key) {
    ClassStruct* cls = catalog_.GetClass(key);
    if (!cls) {
      ADD_FAILURE() << "no class " << key;
      static ClassStruct none;
      return none;
    }
    return *cls;
  }
  NormalClass catalog_;
};

TEST_F(BuiltCatalog, EveryRecordIsABuiltInPublicRecord) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.key);
    const ClassStruct& cls = Class(shape.key);
    EXPECT_EQ(cls.name, shape.key);
    // Class records carry -1 here, while the method records of the module catalog are expected to
    // hold 0 in their field of the same name.
    EXPECT_EQ(cls.nameStartCol, -1);
    EXPECT_EQ(cls.moduleName, "");
    EXPECT_EQ(cls.baseName, "");
    EXPECT_TRUE(cls.properties.empty());
    for (const FuncStruct& method : cls.methods) {
      SCOPED_TRACE(method.name);
      EXPECT_EQ(method.access, CS_PUBLIC);
      // Methods of built-in classes name their owner. Methods of module classes do not: the module
      // catalog's tests expect an empty className there.
      EXPECT_EQ(method.className, shape.key);
      EXPECT_EQ(method.moduleName, "");
      EXPECT_TRUE(method.locals.empty());
      // A method names at most one result over both lists together: a class, a base type, or
      // neither. add of Array has none, size has the base type "int".
      EXPECT_LE(method.returnClasses.size() + method.returnBaseTypes.size(), 1u);
      EXPECT_FALSE(method.doc.empty());
      EXPECT_FALSE(method.example.empty());
    }
  }
}

TEST_F(BuiltCatalog, ArrayWholeRecord) {
  const ClassStruct& array = Class("Array");
  EXPECT_TRUE(array.canNew);
  // One form that takes no parameters, which is not the same as an empty list of forms. ExcelSheet
  // has the latter, and the two lead to different "new" entries.
  EXPECT_EQ(array.ctorParms, std::vector<Texts>{Texts{}});
  EXPECT_EQ(array.ctorDocs,
            Texts{"Ordered collection of objects, index starts at 0 and grows automatically."});
  EXPECT_EQ(array.ctorExamples, Texts{"var a = new Array(1,2);\nvar a = [1,2,\"string\"];"});
  EXPECT_TRUE(array.imports.empty());
  struct Row {
    const char* name;
    Texts parms;
    Texts base;
    const char* doc;
    const char* example;
  } rows[] = {
      {"add", {"obj"}, {}, "Add an element to the end of the array.", "array.add(v)"},
      {"insert",
       {"index", "obj"},
       {},
       "Insert an element at the given index, shifting later elements.",
       "array.insert(0,v)"},
      {"size", {}, {"int"}, "Get the number of elements in the array.", "var s = array.size()"},
      {"clear", {}, {}, "Remove all elements from the array.", "array.clear()"},
      {"remove",
       {"index"},
       {},
       "Remove the element at the given index, returns the removed element.",
       "array.remove(0)"},
      {"resize",
       {"size", "initValue"},
       {},
       "Resize the array, initValue is used for newly added slots.",
       "array.resize(5);\narray.resize(5,1);"},
  };
  // Stops on a different count, because the loop indexes both tables with the same number.
  ASSERT_EQ(array.methods.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const FuncStruct& method = array.methods[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(method.name, rows[i].name);
    EXPECT_EQ(method.parms, rows[i].parms);
    EXPECT_EQ(method.returnBaseTypes, rows[i].base);
    EXPECT_TRUE(method.returnClasses.empty());
    EXPECT_EQ(method.doc, rows[i].doc);
    EXPECT_EQ(method.example, rows[i].example);
  }
}

TEST_F(BuiltCatalog, TextsKeepTheirEscapedCharacters) {
  const ClassStruct& file = Class("File");
  // GetNameFunc is called here on a const reference, hence the cast. The record behind it came
  // from the fixture's lookup as a non-const object, so casting the const away is well defined.
  const FuncStruct* readLine = const_cast<ClassStruct&>(file).GetNameFunc("readLine");
  ASSERT_NE(readLine, nullptr);
  // A backslash and the letter n, not a line break.
  EXPECT_EQ(readLine->doc, "Read a line from the file, ends with '\\n'.");
  EXPECT_EQ(readLine->doc.find('\n'), std::string::npos);
  // Line ends are compared as they are stored. This example has a lone line feed, while the ones
  // below use a carriage return and a line feed; evening them out in the tables would break these
  // checks.
  EXPECT_EQ(file.ctorExamples[0], "var f = new File(\"c:/test.txt\");\nnormal mode is 'r'");
  EXPECT_EQ(file.ctorParms, (std::vector<Texts>{{"path"}, {"path", "mode"}}));
  // Picked by position, counted from 0, so a row inserted earlier in File's table makes this line
  // look at another method.
  EXPECT_EQ(file.methods[4].example,
            "var bytes = new ByteArray();\r\nvar v = myFile.readBytes(bytes);\r\n\r\nvar v = "
            "myFile.readBytes(bytes,100);");
  EXPECT_EQ(Class("ExcelSheet").methods.back().example,
            "excelsheet.insertClo(5)\r\nexcelsheet.insertClo(\"B\")");
  EXPECT_EQ(Class("Time").methods[17].example,
            "var timeStr = myTime.strftime(\"Now is %Y/%m/%d %H:%M:%S\")");
}

// Map's examples use a sample first name as the key; each is one line but
// the constructor's, which is two lines separated by a line feed alone.
TEST_F(BuiltCatalog, MapExamplesShowWhatTheirRowsDescribe) {
  const ClassStruct& map = Class("Map");
  ASSERT_EQ(map.ctorExamples.size(), 1u);
  const std::string& ctor = map.ctorExamples[0];
  // One line feed and no carriage return anywhere means exactly two lines with a plain line end
  // between them.
  EXPECT_EQ(std::count(ctor.begin(), ctor.end(), '\n'), 1);
  EXPECT_EQ(ctor.find('\r'), std::string::npos);
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means
  // "starts with". The loop below uses the same test.
  EXPECT_EQ(ctor.rfind("var m = new Map();\nvar m = {", 0), 0u);
  EXPECT_NE(ctor.find("\"age 18\""), std::string::npos);
  EXPECT_NE(ctor.find("\"age 19\""), std::string::npos);
  // The key in the middle of each example is left open: only the beginning and a later piece are
  // fixed. For row 0 that is map.add(" at the front and "age 18") further on.
  struct Case {
    size_t index;
    const char* begins;
    const char* holds;
  } cases[] = {
      {0, "map.add(\"", "\"age 18\")"},
      {1, "map.get(\"", ")"},
      {2, "map.set(\"", "\"age 20\")"},
      {3, "var delobj = map.remove(\"", ")"},
  };
  for (const Case& c : cases) {
    const std::string& example = map.methods[c.index].example;
    EXPECT_EQ(example.rfind(c.begins, 0), 0u) << example;
    EXPECT_NE(example.find(c.holds), std::string::npos) << example;
    EXPECT_EQ(example.find('\n'), std::string::npos) << example;
  }
  EXPECT_EQ(map.methods[4].example, "var s = map.size()");
}

// Separates two kinds of class that cannot be created. The XML pair has one form without
// parameters, with a description; the Excel pair has no form, description or example.
TEST_F(BuiltCatalog, NodesAndAttributesHaveOneFormWithoutExample) {
  for (const char* key : {"XmlNode", "XmlAttribute"}) {
    const ClassStruct& cls = Class(key);
    EXPECT_FALSE(cls.canNew) << key;
    EXPECT_EQ(cls.ctorParms, std::vector<Texts>{Texts{}}) << key;
    EXPECT_TRUE(cls.ctorExamples.empty()) << key;
  }
  EXPECT_EQ(Class("XmlNode").ctorDocs,
            Texts{"A node in an XML document, returned by findChild/appendChild etc. Cannot be "
                  "created directly."});
  EXPECT_EQ(Class("XmlAttribute").ctorDocs,
            Texts{"An attribute of an XML node, obtained via getAttribute/firstAttribute. Cannot "
                  "be created directly."});
  for (const char* key : {"ExcelSheet", "ExcelCell"}) {
    const ClassStruct& cls = Class(key);
    EXPECT_FALSE(cls.canNew) << key;
    EXPECT_TRUE(cls.ctorParms.empty() && cls.ctorDocs.empty() && cls.ctorExamples.empty()) << key;
  }
}

// Rows of one name stay separate records in table order; a lookup by name
// finds the first.
TEST_F(BuiltCatalog, FormsOfOneMethodStayApartInTableOrder) {
  // parms and base run in parallel, one entry per form. For File.read the first form takes
  // nothing, the second takes len, and both give a string. An inner empty list means a form
  // without parameters or without a base type.
  struct Case {
    const char* key;
    const char* name;
    std::vector<Texts> parms;
    std::vector<Texts> base;
  } cases[] = {
      {"File", "read", {{}, {"len"}}, {{"string"}, {"string"}}},
      {"Xml", "removeChild", {{"name"}, {"xmlNode"}}, {{}, {"bool"}}},
      {"Xml", "findChildByPath", {{"path"}, {"path", "delim"}}, {{}, {}}},
      {"XmlNode", "removeChild", {{"name"}, {"xmlNode"}}, {{"bool"}, {"bool"}}},
      {"XmlNode", "setValue", {{"value"}, {"value", "true"}}, {{}, {}}},
      {"Excel", "getWorksheet", {{"name"}, {"index"}}, {{}, {}}},
      {"Excel", "removeWorksheet", {{"name"}, {"index"}}, {{}, {}}},
      {"ExcelSheet",
       "getCell",
       {{"name"}, {"rowIdx", "cloName"}, {"rowIdx", "cloIdx"}},
       {{}, {}, {}}},
      {"ExcelSheet",
       "addCell",
       {{"name"}, {"rowIdx", "cloName"}, {"rowIdx", "cloIdx"}},
       {{}, {}, {}}},
      {"ExcelSheet",
       "mergeCells",
       {{"reference_string"},
        {"leftTopCell", "rightBottomCell"},
        {"leftRow", "leftClo", "rightRow", "rightClo"}},
       {{}, {}, {}}},
      {"ExcelSheet", "getIndex", {{}}, {{"int"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "." + c.name);
    ClassStruct& cls = Class(c.key);
    // Pointers into cls.methods rather than copies, so the lookup at the end can be compared by
    // address. They stay valid because nothing changes the vector in between.
    std::vector<const FuncStruct*> forms;
    for (const FuncStruct& method : cls.methods)
      if (method.name == c.name) forms.push_back(&method);
    ASSERT_EQ(forms.size(), c.parms.size());
    for (size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(forms[i]->parms, c.parms[i]) << "form " << i;
      EXPECT_EQ(forms[i]->returnBaseTypes, c.base[i]) << "form " << i;
    }
    for (size_t i = 1; i < forms.size(); ++i) EXPECT_LT(forms[i - 1], forms[i]);
    // Comparing addresses shows which record the lookup returns. Comparing names could not tell
    // the forms apart.
    EXPECT_EQ(cls.GetNameFunc(c.name), forms[0]);
  }
}

TEST_F(BuiltCatalog, ReturnClassesOfTheRecords) {
  struct Case {
    const char* key;
    size_t index;
    const char* name;
    Texts classes;
  } cases[] = {
      {"Json", 1, "addObject", {"Json"}},
      {"Json", 7, "get", {"Json"}},
      {"Json", 18, "toJsonString", {}},
      {"Json", 19, "keys", {"Array"}},
      {"Xml", 1, "findChild", {"XmlNode"}},
      {"XmlNode", 24, "getAttribute", {"XmlAttribute"}},
      {"XmlAttribute", 4, "next", {"XmlAttribute"}},
      {"Excel", 5, "addWorksheet", {"ExcelSheet"}},
      {"ExcelSheet", 4, "getCell", {"ExcelCell"}},
      {"Map", 1, "get", {}},
  };
  for (const Case& c : cases) {
    // at() throws when the table is shorter than expected, which GoogleTest reports as a failure
    // of this test, where plain indexing would read past the end.
    const FuncStruct& method = Class(c.key).methods.at(c.index);
    // Guards the position: if rows were moved, this fails first and explains why the result class
    // below it differs.
    EXPECT_EQ(method.name, c.name) << c.key;
    EXPECT_EQ(method.returnClasses, c.classes) << c.key << "." << c.name;
  }
}

// Parameter lists are as their rows give them, even where the example
// passes other arguments.
TEST_F(BuiltCatalog, ParameterListsAsWritten) {
  struct Case {
    const char* key;
    const char* name;
    Texts parms;
  } cases[] = {
      {"List", "insertFornt", {}},
      {"List", "insertNext", {}},
      {"List", "fornt", {}},
      {"Json", "add", {"key"}},
      {"File", "rename", {}},
      {"IniFile", "findSection", {}},
      {"IniFile", "addSection", {"section"}},
      {"IniFile", "getKeyValue", {"section", "key", "def"}},
  };
  for (const Case& c : cases) {
    // The lookup returns the first row of the name, so for a method with several forms only that
    // first parameter list is compared.
    FuncStruct* method = Class(c.key).GetNameFunc(c.name);
    ASSERT_NE(method, nullptr) << c.key << "." << c.name;
    EXPECT_EQ(method->parms, c.parms) << c.key << "." << c.name;
  }
}

TEST_F(BuiltCatalog, ARebuildGivesTheSameRecords) {
  // Flattens the built-in records into strings of its own, so the state before the rebuild does
  // not depend on records that Init may replace.
  auto snapshot = [this] {
    std::vector<std::string> lines;
    for (const Shape& shape : kShapes) {
      const ClassStruct& cls = Class(shape.key);
      std::string line = cls.name + (cls.canNew ? " new" : "");
      // Constructor forms enter only by their number of parameters. File, with the forms (path)
      // and (path, mode), begins as "File new (1) (2)".
      for (const Texts& parms : cls.ctorParms) line += " (" + std::to_string(parms.size()) + ")";
      for (const std::string& text : cls.ctorDocs) line += "|" + text;
      for (const std::string& text : cls.ctorExamples) line += "|" + text;
      for (const std::string& text : cls.imports) line += "|" + text;
      lines.push_back(line);
      for (const FuncStruct& m : cls.methods) {
        std::string row = m.className + "." + m.name + "|" + m.doc + "|" + m.example;
        // The tags p, b and c keep the three lists apart, so a text that moved from the parameters
        // to the results would change the row.
        for (const std::string& text : m.parms) row += "|p " + text;
        for (const std::string& text : m.returnBaseTypes) row += "|b " + text;
        for (const std::string& text : m.returnClasses) row += "|c " + text;
        lines.push_back(row);
      }
    }
    return lines;
  };
  const std::vector<std::string> before = snapshot();
  // The snapshot visits only the classes of kShapes. The number of keys also covers the rest of
  // the registry and would reveal entries that a second Init added instead of replacing.
  const size_t keys = catalog_.m_classes.size();
  catalog_.Init("_init_");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(catalog_.m_classes.size(), keys);
}

// Member completion on a value of class Array: every public method in table
// order, as a call snippet, with its description and example.
TEST_F(BuiltCatalog, ArrayMembersAsCompletionItems) {
  std::vector<CompletionItem> items;
  // The expected text shows how a row becomes a snippet: parameters turn into placeholders
  // numbered from 1, as in insert(${1:index},${2:obj}), and a method without parameters, such as
  // size, gets none.
  Class("Array").AddToCompletion(items, nullptr, true);
  EXPECT_EQ(DumpItems(items),
            "3 add(obj) => add(${1:obj}) detail=Add an element to the end of the array. "
            "doc=array.add(v)\n"
            "3 insert(index,obj) => insert(${1:index},${2:obj}) detail=Insert an element at the "
            "given index, shifting later elements. doc=array.insert(0,v)\n"
            "3 size() => size() detail=Get the number of elements in the array. doc=var s = "
            "array.size()\n"
            "3 clear() => clear() detail=Remove all elements from the array. doc=array.clear()\n"
            "3 remove(index) => remove(${1:index}) detail=Remove the element at the given index, "
            "returns the removed element. doc=array.remove(0)\n"
            "3 resize(size,initValue) => resize(${1:size},${2:initValue}) detail=Resize the "
            "array, initValue is used for newly added slots. doc=array.resize(5);\n"
            "array.resize(5,1);\n");
}

// The "new" entries of a creatable class, one per constructor form; Excel's
// carries the import its class needs, for a document that lacks it.
TEST_F(BuiltCatalog, NewEntriesOfCatalogClasses) {
  // The three classes append to the same vector, so the expected text follows the order of the
  // loop. Time adds two entries because it has two constructor forms, the others one each.
  std::vector<CompletionItem> items;
  for (const char* key : {"Time", "Excel", "XmlNode"})
    Class(key).AddSelfToCompletion(items, nullptr, true);
  // XmlNode gets an entry although its canNew is false, so AddSelfToCompletion does not hold such
  // classes back; choosing creatable classes is up to the caller. Its entry has no doc part, since
  // the class has no constructor example.
  EXPECT_EQ(DumpItems(items),
            "7 new Time() => Time() detail=Create a Time object initialized with the current "
            "time. doc=var t = new Time() deprecated\n"
            "7 new Time(timestamp) => Time(${1:timestamp}) detail=Create a Time object "
            "initialized from a second-level timestamp. doc=var t = new Time(timestamp) "
            "deprecated\n"
            "7 new Excel() => Excel() detail=new excel doc=var excel = new Excel() deprecated\n"
            "  + 0:0-0:0 import OVExcel.code\\n\n"
            "7 new XmlNode() => XmlNode() detail=A node in an XML document, returned by "
            "findChild/appendChild etc. Cannot be created directly. deprecated\n");
}

TEST_F(BuiltCatalog, NewCompletionOffersOnlyCreatableClasses) {
  // Collects the names in the order GetClassVecByName returns them, so the comparisons below cover
  // order as well as content.
  auto names = [this](const char* prefix) {
    Texts found;
    for (const ClassStruct* cls : catalog_.GetClassVecByName(prefix)) found.push_back(cls->name);
    return found;
  };
  // ExcelSheet and ExcelCell start with the same letters but have canNew false, so they are left
  // out.
  EXPECT_EQ(names("Ex"), Texts{"Excel"});
  // Lower-case "xm" finds Xml, so the prefix is matched without regard to case; XmlNode and
  // XmlAttribute stay out because they cannot be created.
  EXPECT_EQ(names("xm"), Texts{"Xml"});
  EXPECT_EQ(names("ini"), Texts{"IniFile"});
}

}  // namespace
