// The built-in classes for bytes, threads, regular expressions, sockets,
// HTTP, WebSocket, databases, native calls and logging, as the class
// registry builds them: their shape class by class, a sample of whole
// records, the lookups that read them, and the records the registry holds
// under the logger module's keys before the module catalog replaces them.

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CatalogDump.h"
#include "CodeFileQuery.h"
#include "Compile.h"
#include "CompileState.h"
#include "CompletionDump.h"
#include "CompletionItems.h"
#include "NormalClass.h"

namespace {

using Texts = std::vector<std::string>;

// The class registry alone, as it stands before the module catalog runs.
class SystemClasses : public ::testing::Test {
 protected:
  // Looks up a record by its exact key. A missing key is reported as a non-fatal failure and
  // answered with an empty record, so the calling test goes on and reports its other mismatches
  // instead of dereferencing null.
  ClassStruct& Class(const std::string& key) {
    ClassStruct* cls = classes.GetClass(key);
    if (!cls) {
      ADD_FAILURE() << "no class " << key;
      // Static because the method returns a reference, which must outlive the call. Every miss
      // shares this one object.
      static ClassStruct none;
      // Cleared on each miss, so nothing a caller wrote into it after an earlier miss shows up in
      // a later one.
      none = ClassStruct();
      return none;
    }
    return *cls;
  }

  // GoogleTest makes a new fixture for each test, so every test starts with a freshly built
  // registry. No test calls Init first: the constructor alone has to fill it.
  NormalClass classes;
};

// The expected outline of one class: counts and flags, not texts. Whole records are compared by
// ExpectMethods for a sample of the classes.
struct Shape {
  const char* key;
  bool canNew;
  // Three separate counts, because they can differ: HttpServerRequest has one form but no doc and
  // no example.
  size_t forms, docs, examples;  // constructor forms and their texts
  // Overloads count one by one. Cookie's 14 include two setValue and two getValue records.
  size_t methods;
  // The libraries a script has to import before it uses the class, in order. An empty list means
  // the class needs none.
  Texts imports;
};

// Every class of these builders, in the order they are built.
const Shape kShapes[] = {
    {"ByteArray", true, 2, 2, 2, 31, {}},
    {"Lock", true, 1, 1, 1, 2, {}},
    {"Thread", true, 1, 1, 1, 6, {}},
    {"Event", true, 1, 1, 1, 5, {}},
    {"RegEx", true, 2, 2, 2, 3, {}},
    {"TcpModule", true, 1, 1, 1, 16, {"OVSocket.code"}},
    {"UdpModule", true, 1, 1, 1, 9, {"OVSocket.code"}},
    {"HttpServer", true, 1, 1, 1, 20, {"lib/http"}},
    {"HttpServerRequest", false, 1, 0, 0, 15, {}},
    {"HttpServerResponse", false, 0, 0, 0, 5, {}},
    {"HttpClientRequest", true, 1, 1, 1, 20, {"lib/http"}},
    {"HttpClientResponse", false, 0, 0, 0, 6, {}},
    {"Cookie", true, 2, 2, 2, 14, {"lib/http"}},
    {"FormData", false, 0, 0, 0, 10, {}},
    {"Multipart", false, 0, 0, 0, 6, {}},
    {"WebSocketModule", true, 1, 1, 1, 14, {"lib/ws"}},
    {"MySQL", true, 1, 1, 1, 26, {"RADeVAZ.code"}},
    {"SQLite", true, 1, 1, 1, 24, {"OVSQLite.code"}},
    {"CLib", true, 1, 1, 1, 3, {"OVCLib.code"}},
    {"CLibFunc", true, 1, 1, 1, 1, {"OVCLib.code"}},
    {"CLibPointer", true, 1, 1, 1, 22, {"OVCLib.code"}},
    {"CLibStruct", true, 1, 1, 1, 0, {"OVCLib.code"}},
    {"CLibArray", true, 1, 1, 1, 0, {"OVCLib.code"}},
    {"CLibStructData", true, 1, 1, 1, 22, {"OVCLib.code"}},
    {"CLibArrayData", true, 1, 1, 1, 22, {"OVCLib.code"}},
    {"CLibCallBack", true, 2, 2, 2, 0, {"OVCLib.code"}},
    {"logger::Logger", false, 0, 0, 0, 5, {}},
    {"logger::LoggerOutputConsole", true, 1, 1, 1, 0, {}},
    {"logger::LoggerOutputFile", true, 2, 2, 2, 4, {}},
};

// Walks kShapes and checks the rules that hold for every record of these builders. A class added
// to a builder needs a row in kShapes and a new total here.
TEST_F(SystemClasses, EachClassHasItsFormsMethodsAndImports) {
  // These and the thirteen classes from Array to ExcelCell: the whole registry.
  EXPECT_EQ(classes.m_classes.size(), std::size(kShapes) + 13);
  // 29 rows in kShapes and 13 other classes make 42. The literal also catches a class that is
  // added to, or dropped from, both the registry and the table, which the sum above would let
  // pass.
  EXPECT_EQ(classes.m_classes.size(), 42u);
  for (const Shape& shape : kShapes) {
    // Adds the key to each failure message of this round, since most of the checks below print
    // bare numbers.
    SCOPED_TRACE(shape.key);
    ClassStruct& cls = Class(shape.key);
    EXPECT_EQ(cls.name, shape.key);  // the logger records too carry their whole key
    // rfind with start position 0 can match at the beginning only, so this is a prefix test:
    // "logger::Logger" gives "logger", while "Lock" gives an empty module name.
    EXPECT_EQ(cls.moduleName, std::string(shape.key).rfind("logger::", 0) == 0 ? "logger" : "");
    EXPECT_EQ(cls.canNew, shape.canNew);
    EXPECT_EQ(cls.ctorParms.size(), shape.forms);
    EXPECT_EQ(cls.ctorDocs.size(), shape.docs);
    EXPECT_EQ(cls.ctorExamples.size(), shape.examples);
    EXPECT_EQ(cls.methods.size(), shape.methods);
    EXPECT_EQ(cls.imports, shape.imports);
    EXPECT_EQ(cls.nameStartCol, -1);
    EXPECT_EQ(cls.baseName, "");
    EXPECT_TRUE(cls.properties.empty());
    for (const FuncStruct& method : cls.methods) {
      // A method carries the whole key of its owner, so a method of logger::Logger has
      // "logger::Logger" here and not "Logger".
      EXPECT_EQ(method.className, cls.name) << method.name;
      EXPECT_EQ(method.access, CS_PUBLIC) << method.name;
      // The module is recorded on the class alone. Even the logger classes' methods leave it
      // empty.
      EXPECT_EQ(method.moduleName, "") << method.name;
      // A method declares at most one result, either a base type or a class.
      // TheReturnTablesAgreeWithTheRecords depends on this, as it reads just the first entry of
      // each list.
      EXPECT_LE(method.returnBaseTypes.size() + method.returnClasses.size(), 1u) << method.name;
      EXPECT_FALSE(method.doc.empty()) << method.name;
      EXPECT_FALSE(method.example.empty()) << method.name;
    }
    // "new" completion pairs the three lists by index.
    if (cls.canNew) {
      // Checked for creatable classes alone, because HttpServerRequest would fail the next line
      // with its one form and no docs.
      EXPECT_GE(cls.ctorParms.size(), 1u);
      // At least as many texts as forms: the form's index is used for the docs and the examples
      // too, so a shorter list would be read past its end. A surplus text would do no such harm.
      EXPECT_GE(cls.ctorDocs.size(), cls.ctorParms.size());
      EXPECT_GE(cls.ctorExamples.size(), cls.ctorParms.size());
    }
  }
}

// One expected method record in full. The rows of a list stand in the order of the record, so
// overloads can be told apart by their place.
struct Method {
  const char* name;
  Texts parms;
  // Holds either kind of result without saying which; BaseTypes and ReturnClasses are used where
  // the kind matters.
  const char* returns;  // the one base type or class; "" for none
  const char* doc;
  const char* example;
};

// Compares all methods of a class with the wanted rows, position by position. Swapping two
// overloads therefore fails even if the set of methods is the same.
void ExpectMethods(const ClassStruct& cls, const std::vector<Method>& want) {
  // The sizes must agree before the loop, which indexes both lists with the same i. A fatal
  // failure leaves this helper only; the test that called it continues.
  ASSERT_EQ(cls.methods.size(), want.size()) << cls.name;
  for (size_t i = 0; i < want.size(); ++i) {
    const FuncStruct& got = cls.methods[i];
    const Method& w = want[i];
    // Positions in messages count from 1, the same way ParameterNamesAreKeptAsWritten numbers its
    // methods.
    SCOPED_TRACE(cls.name + " method " + std::to_string(i + 1) + " " + w.name);
    EXPECT_EQ(got.name, w.name);
    EXPECT_EQ(got.parms, w.parms);
    // Joins the base types and the classes into one list, to compare with the single name in the
    // row. For "Map" the list becomes {"Map"}, whichever of the two it came from.
    Texts returns = got.returnBaseTypes;
    returns.insert(returns.end(), got.returnClasses.begin(), got.returnClasses.end());
    // The first character of the row's result is zero for an empty text, which then stands for an
    // empty list and not for a list with one empty name.
    EXPECT_EQ(returns, *w.returns ? Texts{w.returns} : Texts{});
    EXPECT_EQ(got.doc, w.doc);
    EXPECT_EQ(got.example, w.example);
  }
}

// The base types a record returns, apart from the classes.
Texts BaseTypes(ClassStruct& cls, const char* method) {
  // Finds the first overload of that name, so results of later overloads are not seen here. A
  // missing method yields a marker, since an empty list would pass as "declares no base type".
  FuncStruct* func = cls.GetNameFunc(method);
  return func ? func->returnBaseTypes : Texts{"<no method>"};
}
// The counterpart of BaseTypes for returned classes, with the same marker for a missing method.
// Asking both tells which kind of result a record declares.
Texts ReturnClasses(ClassStruct& cls, const char* method) {
  FuncStruct* func = cls.GetNameFunc(method);
  return func ? func->returnClasses : Texts{"<no method>"};
}

// The order of the forms matters as much as their content, because docs and examples belong to a
// form by index: "empty cookie" is the text of the second form, the one without parameters.
TEST_F(SystemClasses, CookieHasTwoConstructorFormsInOrder) {
  ClassStruct& cls = Class("Cookie");
  // The inner {} is a form that takes no arguments, so the list has two entries. The parentheses
  // around the value keep the commas inside its braces from being read as separators of macro
  // arguments.
  EXPECT_EQ(cls.ctorParms, (std::vector<Texts>{{"key", "name"}, {}}));
  EXPECT_EQ(cls.ctorDocs, (Texts{"cookie", "empty cookie"}));
  EXPECT_EQ(cls.ctorExamples,
            (Texts{"var cookie = new Cookie(\"aaa\",\"bbb\")", "var cookie = new Cookie()"}));
  // setValue and getValue each appear twice, the shorter form first. That order decides what a
  // lookup by name returns, as ANameLookupFindsTheFirstOverload checks.
  ExpectMethods(
      cls,
      {
          {"setName", {"name"}, "", "set name.", "myCookie.setName(\"aaa\")"},
          {"setValue", {"value"}, "", "set value.", "myCookie.setValue(\"bbb\")"},
          {"setValue",
           {"value", "pwd"},
           "",
           "set value and encry.",
           "myCookie.setValue(\"bbb\",\"mintro\")"},
          {"getName", {}, "string", "get name.", "var name = myCookie.getName()"},
          {"getValue", {}, "string", "get value.", "var cookie = myCookie.getValue()"},
          {"getValue",
           {"pwd"},
           "string",
           "get value and decrypt.",
           "var cookie = myCookie.getValue(\"mintro\")"},
          {"setPath", {"path"}, "", "set path.", "myCookie.setPath(\"/aa/cc/\")"},
          {"setDomain", {"domain"}, "", "set domain.", "myCookie.setDomain(\"example.com\")"},
          {"setExpires",
           {"timeSeconds"},
           "",
           "set outtime.(0 is delete)",
           "myCookie.setExpires(300)"},
          {"setHttpOnly", {"boolValue"}, "", "set httponly.", "myCookie.setHttpOnly(true)"},
          {"getPath", {}, "string", "get path.", "var path = myCookie.getPath()"},
          {"getDomain", {}, "string", "get domain.", "var domain = myCookie.getDomain()"},
          {"getExpires", {}, "int", "get outtime.", "var t = myCookie.getExpires()"},
          {"getHttpOnly", {}, "bool", "get httponly.", "var httponly = myCookie.getHttpOnly()"},
      });
}

// A form without texts is allowed here because the class can't be created: the rule that docs and
// examples cover every form is asked of creatable classes alone.
TEST_F(SystemClasses, HttpServerRequestHasOneBareConstructorFormAndNoTexts) {
  ClassStruct& cls = Class("HttpServerRequest");
  EXPECT_FALSE(cls.canNew);
  // One form with no parameters, which is not the same as no form at all. HttpServerResponse has
  // an empty outer list instead.
  EXPECT_EQ(cls.ctorParms, std::vector<Texts>{Texts{}});
  EXPECT_TRUE(cls.ctorDocs.empty());
  EXPECT_TRUE(cls.ctorExamples.empty());
  EXPECT_TRUE(cls.imports.empty());
  ExpectMethods(
      cls,
      {
          {"getUrl", {}, "string", "get request url.", "var url = request.getUrl();"},
          {"getProperty",
           {"name"},
           "string",
           "get request property.",
           "var v = request.getProperty(\"Content-Type\")"},
          {"getAllProperty",
           {},
           "Map",
           "get all request property.",
           "var proMap = request.getAllProperty()"},
          {"getParm",
           {"name"},
           "string",
           "get parm.convert to string.",
           "var v = request.getParm(\"k\")"},
          {"getParmString",
           {"name"},
           "string",
           "Get a URL query parameter as a string.",
           "var v = request.getParmString(\"k\")"},
          {"getParmInt",
           {"name"},
           "int",
           "Get a URL query parameter as an int.",
           "var v = request.getParmInt(\"k1\")"},
          {"getAllParm",
           {},
           "Map",
           "Get all URL query parameters, returns a Map.",
           "var parmMap = request.getAllParm()"},
          {"getData", {}, "string", "Get the POST request data.", "var data = request.getData()"},
          {"getRemoteIP",
           {},
           "string",
           "Get the client IP address.",
           "var ip = request.getRemoteIP()"},
          {"getMethod",
           {},
           "string",
           "Get the request method, \"GET\" or \"POST\".",
           "var method = request.getMethod()"},
          {"getCookieCount",
           {},
           "int",
           "Get the number of cookies.",
           "var cnt = request.getCookieCount()"},
          {"getCookie",
           {"idx or key"},
           "Cookie",
           "Get a cookie by index or name.",
           "var cookie = request.getCookie(0)\nvar cookie = request.getCookie(\"name\")"},
          {"getFormData",
           {},
           "FormData",
           "Get the form data when Content-Type is form-urlencoded or multipart, otherwise "
           "returns null.",
           "var formdata = request.getFormData()"},
          {"isKeepAlive",
           {},
           "bool",
           "Check whether the connection is kept alive.",
           "var isKeep = request.isKeepAlive()"},
          {"isHttps",
           {},
           "bool",
           "Check whether this is an HTTPS request.",
           "var isKeep = request.isHttps()"},
      });
}

// The two clients share most of their methods but are separate records, so this test pins both
// what they have in common and where they differ. A change to one of them is not carried over to
// the other.
TEST_F(SystemClasses, TheDatabaseClientsNameTheirNativeLibraries) {
  ClassStruct& mysql = Class("MySQL");
  EXPECT_EQ(mysql.imports, Texts{"RADeVAZ.code"});
  // The last name shows the default charset, quotes and all.
  EXPECT_EQ(mysql.ctorParms,
            (std::vector<Texts>{{"ip", "port", "user", "pwd", "dbname", "\"utf8\""}}));
  EXPECT_EQ(mysql.ctorDocs, Texts{"MySQL database client, charset defaults to utf8."});
  EXPECT_EQ(mysql.ctorExamples,
            Texts{"var mysql = new MySQL(\"127.0.0.1\",3306,\"root\",\"tarn\",\"test\",\"gbk\")"});

  ClassStruct& sqlite = Class("SQLite");
  EXPECT_EQ(sqlite.imports, Texts{"OVSQLite.code"});
  EXPECT_EQ(sqlite.ctorParms, (std::vector<Texts>{{"fileName", "outTime"}}));
  EXPECT_EQ(sqlite.ctorDocs,
            Texts{"SQLite database client, outTime is the wait time in ms when the database is "
                  "locked (default no wait). A missing file is created automatically."});
  EXPECT_EQ(sqlite.ctorExamples, Texts{"var sqlite = new SQLite(\"e:/aaa.db\")"});

  // The twins differ in two methods and in the order of the last ones.
  auto names = [](const ClassStruct& cls) {
    // Keeps duplicates and order, so three overloads of update show up as three equal names in a
    // row.
    Texts out;
    for (const FuncStruct& m : cls.methods) out.push_back(m.name);
    return out;
  };
  // The 16 names both classes begin with. MySQL adds 10 and SQLite 8, which gives the 26 and 24
  // methods in kShapes.
  const Texts common = {"connect",  "closeConnect", "update",   "update",    "update", "query",
                        "query",    "query",        "next",     "getString", "getInt", "getLong",
                        "getFloat", "getDouble",    "getBytes", "getValue"};
  Texts mysqlNames = common, sqliteNames = common;
  for (const char* n :
       {"getResultColumnName", "getAffectedRows", "getLastInsertID", "setAutoCommit",
        "escapeString", "beginTransaction", "commit", "rollback", "freeQuery", "getErr"})
    mysqlNames.push_back(n);
  // SQLite has freeQuery and getErr at the front of its tail, where MySQL has them at the end, and
  // it lacks setAutoCommit and escapeString.
  for (const char* n : {"freeQuery", "getErr", "getResultColumnName", "getAffectedRows",
                        "getLastInsertID", "beginTransaction", "commit", "rollback"})
    sqliteNames.push_back(n);
  EXPECT_EQ(names(mysql), mysqlNames);
  EXPECT_EQ(names(sqlite), sqliteNames);

  // The three forms of update and query, with "..." as a parameter name.
  for (ClassStruct* cls : {&mysql, &sqlite}) {
    // Indexes count from 0: connect is 0 and closeConnect 1, so the updates are 2, 3 and 4 and the
    // queries 5, 6 and 7. Each group of three starts at first.
    for (size_t first : {2u, 5u}) {
      EXPECT_EQ(cls->methods[first].parms, Texts{"sql"}) << cls->name;
      EXPECT_EQ(cls->methods[first + 1].parms, (Texts{"sql", "parm1", "..."})) << cls->name;
      EXPECT_EQ(cls->methods[first + 2].parms, (Texts{"sql", "array"})) << cls->name;
    }
    // The record calls the result of getDouble "float", which is the base type a script's variable
    // is given, whatever the method's name says.
    EXPECT_EQ(BaseTypes(*cls, "getDouble"), Texts{"float"});
    EXPECT_EQ(ReturnClasses(*cls, "getBytes"), Texts{"ByteArray"});
    EXPECT_EQ(ReturnClasses(*cls, "getResultColumnName"), Texts{"Array"});
    // getValue declares no result of either kind, so both lists are asked. The marker of the
    // helpers makes sure that an empty answer means an existing method.
    EXPECT_EQ(BaseTypes(*cls, "getValue"), Texts{});
    EXPECT_EQ(ReturnClasses(*cls, "getValue"), Texts{});
  }
  // The docs of the twins differ in wording for the same method, so neither text can be copied
  // over the other without a failure here.
  EXPECT_EQ(mysql.methods[2].doc, "Execute an insert/update/delete SQL, returns true on success.");
  EXPECT_EQ(sqlite.methods[2].doc, "Execute an insert/update/delete SQL.");
  EXPECT_EQ(mysql.methods[3].doc,
            "Execute an insert/update/delete SQL with '?' placeholders for parameters, prevents "
            "SQL injection.");
  EXPECT_EQ(sqlite.methods[3].doc,
            "Execute an insert/update/delete SQL with '?' placeholders for parameters.");
  EXPECT_EQ(sqlite.GetNameFunc("getFloat")->example,
            "var f = sqlite.getFloat(0)\nvar i = sqlite.getFloat(\"key\")");
  EXPECT_EQ(mysql.GetNameFunc("getFloat")->example,
            "var i = mysql.getFloat(0)\nvar i = mysql.getFloat(\"key\")");
}

// The docs of match and search describe their results in words, yet the records declare no type. A
// variable assigned from them stays untyped, while one assigned from replace becomes a string.
TEST_F(SystemClasses, RegExHasTwoFormsAndOnlyReplaceDeclaresAResult) {
  ClassStruct& cls = Class("RegEx");
  EXPECT_EQ(cls.ctorParms, (std::vector<Texts>{{"pattern"}, {"pattern", "mode"}}));
  EXPECT_EQ(cls.ctorDocs,
            (Texts{"Create a regular expression with the given pattern.",
                   "Create a regular expression with a mode string.\ng: global\n:i: case "
                   "insensitive\nm: multiline\nf: fast\nc: get child\nb: return bool\nu: "
                   "unicode mode"}));
  EXPECT_EQ(cls.ctorExamples, (Texts{"var regex = new RegEx(\"[a-z0-9]+\")",
                                     "var regex = new RegEx(\"[a-z0-9]+\",\"gi\")"}));
  ExpectMethods(cls, {
                         {"match",
                          {"str"},
                          "",
                          "Match the pattern at the current position, returns an Array of "
                          "matches or child groups.",
                          "regex.match(\"112243\");"},
                         {"search",
                          {"str"},
                          "",
                          "Search the whole string for the first match, returns the matched "
                          "position or -1.",
                          "regex.search(\"112243\");"},
                         {"replace",
                          {"str", "repl"},
                          "string",
                          "Replace all matches in str with repl, returns the new string.",
                          "regex.replace(\"Orvane 2019!\",\"1111\");"},
                     });
}

// Guards the escapes in the builders' string literals. One backslash too few or too many still
// compiles, but would show the user a different text.
TEST_F(SystemClasses, TextsHoldTheRealCharacters) {
  ClassStruct& bytes = Class("ByteArray");
  // A backslash and a zero, not a NUL byte; a CR LF between two lines.
  EXPECT_EQ(bytes.GetNameFunc("writeString")->doc,
            "Write a string at the write position, terminated by '\\0'.");
  EXPECT_EQ(bytes.GetNameFunc("writeString")->example, "myByte.writeString(\"i'm a string\")");
  // These two ByteArray examples break their lines with CR LF, where the multi-line examples
  // checked below use a single LF. The comparison is exact, so unifying them has to be done in
  // both places.
  EXPECT_EQ(bytes.GetNameFunc("findBytes")->example,
            "myByte.findBytes(\"aa\")\r\nmyByte.findBytes(byteArray)");
  EXPECT_EQ(bytes.GetNameFunc("findBytesReverse")->example,
            "myByte.findBytesReverse(\"aa\")\r\nmyByte.findBytesReverse(byteArray)");
  EXPECT_EQ(Class("Thread").GetNameFunc("setThreadAction")->example,
            "myThread.setThreadAction(action)\naction have 3 function:\n1:function onInit()\n"
            "2:function onEnd()\n3:function onMsg(msg)");
  EXPECT_EQ(Class("TcpModule").GetNameFunc("addListenPort")->example,
            "tcpModule.addListenPort(6060)\ntcpModule.addListenPort(6061,\"*\")\n\"0.0.0.0\":ipv4 "
            "all\n\"::\":ipv6 all\n\"*\":ipv4 and ipv6 all");
  EXPECT_EQ(Class("CLibPointer").ctorExamples,
            Texts{"var p = new CLibPointer();\np.malloc(4)\np.free()"});
}

// A parameter name is display text and need not be an identifier: it can be "true", contain spaces
// as in "idx or key", or be a row of dots.
TEST_F(SystemClasses, ParameterNamesAreKeptAsWritten) {
  struct Case {
    const char* key;
    // A position is used in place of the name, because a lookup by name reaches the first overload
    // only.
    size_t method;  // from 1
    Texts parms;
  } cases[] = {
      {"ByteArray", 1, {"true"}},
      {"ByteArray", 25, {"other", "selfBegin", "otherBegin", "len"}},
      {"WebSocketModule", 9, {"socketid", "WS_MSG_TEXT", "str", "ismask"}},
      {"WebSocketModule", 10, {"socketid", "WS_MSG_BINARY", "bytearray", "len", "ismask"}},
      {"HttpClientRequest", 11, {"idx or key"}},
      {"HttpServer", 16, {"CRT_PATH", "KEY_PATH", "domain"}},
      {"CLib", 3, {"funcName", "returnType", "parm1Type", "parm2Type", "......"}},
      {"CLibFunc", 1, {"parm1", "parm2", "......"}},
      {"FormData", 10, {"name", "filename", "data", "mime"}},
      {"HttpClientRequest", 18, {"proxyType", "proxyIP", "proxyPort", "account", "pwd"}},
  };
  for (const Case& c : cases) {
    ClassStruct& cls = Class(c.key);
    // Stops before the next line would index past the end. A position of 4 reads index 3, so a
    // class with 4 methods still passes.
    ASSERT_LE(c.method, cls.methods.size()) << c.key;
    EXPECT_EQ(cls.methods[c.method - 1].parms, c.parms) << c.key << " " << c.method;
  }
  // The second form repeats the first and adds "threadDel" after the dots. The dots are one
  // ordinary parameter name, so another name may follow them.
  EXPECT_EQ(Class("CLibCallBack").ctorParms,
            (std::vector<Texts>{
                {"ovfunc", "returnType", "parm1Type", "parm2Type", "......"},
                {"ovfunc", "returnType", "parm1Type", "parm2Type", "......", "threadDel"}}));
  EXPECT_EQ(Class("CLibFunc").ctorParms,
            (std::vector<Texts>{{"pointer", "returnType", "parm1Type", "parm2Type", "......"}}));
}

// A record's results are those of its own row: Lock returns nothing, and the
// WebSocket module's connect and getRemoteIP name theirs.
TEST_F(SystemClasses, ResultsOfTheRecords) {
  // Both lists are given for each method, so a result filed under the wrong kind fails twice: once
  // where it is missing and once where it turns up.
  struct Case {
    const char* key;
    const char* method;
    Texts base, classes;
  } cases[] = {
      {"Lock", "lock", {}, {}},
      {"Lock", "unlock", {}, {}},
      {"WebSocketModule", "connect", {"int"}, {}},
      {"WebSocketModule", "getRemoteIP", {"string"}, {}},
      {"WebSocketModule", "setSockBuflLen", {}, {}},
      {"ByteArray", "readBytes", {}, {"ByteArray"}},
      {"ByteArray", "clear", {}, {}},
      {"TcpModule", "getRemoteIP", {"string"}, {}},
      {"TcpModule", "connect", {"int"}, {}},
      {"TcpModule", "stop", {}, {}},
      {"HttpServer", "getMIME", {}, {"Map"}},
      {"HttpClientRequest", "flush", {}, {"HttpClientResponse"}},
      {"HttpClientRequest", "addFormData", {}, {"FormData"}},
      {"FormData", "getTextName", {}, {}},
      {"FormData", "getMultiPartCnt", {}, {}},
      {"FormData", "getMultiPart", {}, {"Multipart"}},
      {"Multipart", "getData", {}, {}},
      {"Multipart", "getFile", {}, {"Multipart"}},
      {"CLib", "findFunc", {}, {"CLibFunc"}},
      {"CLibPointer", "readInt", {"int"}, {}},
      {"CLibPointer", "readInt64", {"long"}, {}},
      {"CLibStructData", "getDouble", {"float"}, {}},
      {"CLibStructData", "getArray", {}, {"CLibArray"}},
      {"CLibArrayData", "getStruct", {}, {"CLibStructData"}},
      {"Event", "getData", {}, {}},
  };
  for (const Case& c : cases) {
    ClassStruct& cls = Class(c.key);
    // For the rows with two empty lists this also proves that the method exists, because a missing
    // one would answer "<no method>".
    EXPECT_EQ(BaseTypes(cls, c.method), c.base) << c.key << "." << c.method;
    EXPECT_EQ(ReturnClasses(cls, c.method), c.classes) << c.key << "." << c.method;
  }
}

// Where a name has several overloads, the lookup returns the one that stands first in the record.
// Reordering overloads in a builder therefore changes what callers of GetNameFunc see, even though
// no record was changed.
TEST_F(SystemClasses, ANameLookupFindsTheFirstOverload) {
  struct Case {
    const char* key;
    const char* method;
    Texts parms;
  } cases[] = {
      {"ByteArray", "readString", {}},
      {"Thread", "addTimer", {"millisecond", "globefunc", "cnt"}},
      {"TcpModule", "sendData", {"socketid", "byteArray"}},
      {"WebSocketModule", "sendData", {"socketid", "WS_MSG_TEXT", "str", "ismask"}},
      {"HttpServer", "setRoot", {"path"}},
      {"HttpServer", "setNormalAction", {"actionName"}},
      {"HttpServer", "set404Action", {"actionName"}},
      {"HttpServer", "setHttpsCertFile", {"CRT_PATH", "KEY_PATH"}},
      {"Cookie", "setValue", {"value"}},
      {"Cookie", "getValue", {}},
      {"FormData", "getText", {"index"}},
      {"FormData", "getMultiPart", {"index"}},
      {"MySQL", "update", {"sql"}},
      {"SQLite", "query", {"sql"}},
      {"CLibArrayData", "getString", {"idx"}},
      {"CLibArrayData", "getWString", {"idx"}},
      {"CLibArrayData", "setString", {"idx", "value"}},
      {"CLibArrayData", "setWString", {"idx", "value"}},
  };
  for (const Case& c : cases) {
    FuncStruct* func = Class(c.key).GetNameFunc(c.method);
    ASSERT_NE(func, nullptr) << c.key << "." << c.method;
    EXPECT_EQ(func->parms, c.parms) << c.key << "." << c.method;
  }
  // These two names exist for MySQL alone. The lookup answers null for an unknown name and does
  // not fall back to another class.
  EXPECT_EQ(Class("SQLite").GetNameFunc("setAutoCommit"), nullptr);
  EXPECT_EQ(Class("SQLite").GetNameFunc("escapeString"), nullptr);
  EXPECT_NE(Class("MySQL").GetNameFunc("escapeString"), nullptr);
  // Both classes have a method named free, and each lookup must find its own class's record.
  EXPECT_NE(Class("CLib").GetNameFunc("free")->doc, Class("CLibPointer").GetNameFunc("free")->doc);
}

// Keeps the order in which the classes were found, so the comparisons below check the order as
// well as the set.
std::vector<std::string> Names(const std::vector<ClassStruct*>& found) {
  std::vector<std::string> names;
  for (const ClassStruct* cls : found) names.push_back(cls->name);
  return names;
}

// The text typed after "new" is matched against the start of the key without regard to case, and
// classes that can't be created are left out. "http" thus finds two of the five classes that begin
// with it.
TEST_F(SystemClasses, NewCompletionFindsOnlyTheCreatableClasses) {
  // HttpClientRequest comes first although HttpServer is built before it: the result follows the
  // keys' order and not the order of building.
  EXPECT_EQ(Names(classes.GetClassVecByName("http")), (Texts{"HttpClientRequest", "HttpServer"}));
  EXPECT_EQ(Names(classes.GetClassVecByName("HTTP")), (Texts{"HttpClientRequest", "HttpServer"}));
  // The "s" is the first letter of "Server", so "https" is still a prefix of HttpServer once case
  // is ignored. HttpServerRequest and HttpServerResponse begin with it too, but can't be created.
  EXPECT_EQ(Names(classes.GetClassVecByName("https")), Texts{"HttpServer"});
  EXPECT_EQ(Names(classes.GetClassVecByName("coo")), Texts{"Cookie"});
  EXPECT_EQ(Names(classes.GetClassVecByName("CoO")), Texts{"Cookie"});
  EXPECT_EQ(Names(classes.GetClassVecByName("my")), Texts{"MySQL"});
  // Shows that the match is at the start of the name: MySQL contains "SQ" as well and is not
  // found.
  EXPECT_EQ(Names(classes.GetClassVecByName("SQ")), Texts{"SQLite"});
  // FormData matches the prefix but has canNew false, so the list is empty. The same holds for
  // Multipart in the next line.
  EXPECT_EQ(Names(classes.GetClassVecByName("form")), Texts{});
  EXPECT_EQ(Names(classes.GetClassVecByName("multi")), Texts{});
  EXPECT_EQ(Names(classes.GetClassVecByName("CLibS")), (Texts{"CLibStruct", "CLibStructData"}));
  // The match runs over the whole key, module included. logger::Logger is left out because scripts
  // can't create it.
  EXPECT_EQ(Names(classes.GetClassVecByName("logger::")),
            (Texts{"logger::LoggerOutputConsole", "logger::LoggerOutputFile"}));
}

// Looks at the records in a registry on which the module catalog has not run. Keys are the same
// before and after that step, so a test on the full catalog would read different records under
// them.
TEST_F(SystemClasses, TheLoggerRecordsBeforeTheModuleCatalogReplacesThem) {
  ClassStruct& logger = Class("logger::Logger");
  EXPECT_EQ(logger.name, "logger::Logger");
  EXPECT_EQ(logger.moduleName, "logger");
  EXPECT_FALSE(logger.canNew);
  // A logger has no form at all, while LoggerOutputConsole below has one form with no parameters.
  EXPECT_TRUE(logger.ctorParms.empty());
  ExpectMethods(logger, {
                            {"debug", {"log"}, "", "debug.", "log.debug(log)"},
                            {"info", {"log"}, "", "info.", "log.info(log)"},
                            {"warn", {"log"}, "", "warn.", "log.warn(log)"},
                            {"error", {"log"}, "", "error.", "log.error(log)"},
                            {"fatal", {"log"}, "", "fatal.", "log.fatal(log)"},
                        });
  for (const FuncStruct& method : logger.methods) EXPECT_EQ(method.className, "logger::Logger");

  ClassStruct& console = Class("logger::LoggerOutputConsole");
  EXPECT_EQ(console.ctorParms, std::vector<Texts>{Texts{}});
  EXPECT_EQ(console.ctorDocs, Texts{"logger"});
  EXPECT_EQ(console.ctorExamples, Texts{"var consoleLogger = new logger::LoggerOutputConsole()"});
  EXPECT_TRUE(console.methods.empty());

  ClassStruct& file = Class("logger::LoggerOutputFile");
  // The two forms differ in the trailing fileNameRule. The examples further down follow the same
  // order, so the one with "yyyy-MM-dd" belongs to the second form.
  EXPECT_EQ(file.ctorParms,
            (std::vector<Texts>{{"logPath", "fileName"}, {"logPath", "fileName", "fileNameRule"}}));
  EXPECT_EQ(file.ctorExamples,
            (Texts{"var fileLogger = new logger::LoggerOutputFile(GetRoot(), \"test\"); //creates "
                   "test.log in the project root.",
                   "var fileLogger = new logger::LoggerOutputFile(GetRoot(), "
                   "\"test\",\"yyyy-MM-dd\"); //creates test2022-4-16.log in the project root."}));
  ExpectMethods(file, {
                          {"setFileAppend",
                           {"isAppend"},
                           "",
                           "setFileAppend.",
                           "fileLogger.setFileAppend(isAppend); //whether to append to an "
                           "existing log file. Default: false (overwrite)."},
                          {"setMaxFileSize",
                           {"maxSize"},
                           "",
                           "setMaxFileSize.",
                           "fileLogger.setMaxFileSize(maxSize) //Max log file size in bytes. "
                           "Default: 50MB."},
                          {"setRenameType",
                           {"type", "parm"},
                           "",
                           "setRenameType.",
                           "fileLogger.setRenameType(type, parm) //Rotation strategy: 0=delete, "
                           "1=indexed (keep last 5). Default: 1."},
                          {"setCheckFileNameType",
                           {"type"},
                           "",
                           "setCheckFileNameType.",
                           "fileLogger.setCheckFileNameType(type) //Filename change check "
                           "interval: 0=off,1=hourly,2=daily,3=weekly. Default: 0."},
                      });
}

// A rebuild frees the records it made and makes them again, equal and once.
TEST_F(SystemClasses, ARebuildMakesTheSameRecordsAgain) {
  // Describes every class as plain text. It must copy and not keep pointers, because the rebuild
  // frees the records that the first snapshot was taken from.
  auto snapshot = [this] {
    std::vector<std::string> out;
    for (const Shape& shape : kShapes) {
      ClassStruct& cls = Class(shape.key);
      // The name and the number of forms, then each method with its owner. CLibCallBack, with two
      // forms and no methods, becomes "CLibCallBack 2"; a rebuild that appended to old records
      // would make such lines longer or their counts higher.
      std::string line = cls.name + " " + std::to_string(cls.ctorParms.size());
      for (const FuncStruct& m : cls.methods) line += " " + m.name + "/" + m.className;
      out.push_back(line);
    }
    return out;
  };
  const std::vector<std::string> before = snapshot();
  // The snapshot visits only the keys of kShapes, so the total is kept as well to notice keys that
  // a rebuild adds elsewhere or loses.
  const size_t keys = classes.m_classes.size();
  classes.Init("_init_");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(classes.m_classes.size(), keys);
}

}  // namespace

// Type inference reads a built-in method's result from the registry's
// return-type tables, not from the records; for these classes the two agree
// row for row, but for the Lock rows and the WebSocket module's connect and
// getRemoteIP.
TEST_F(SystemClasses, TheReturnTablesAgreeWithTheRecords) {
  // The records of these two methods declare "int" and "string", but the tables have no row for
  // them, so inference learns nothing from a call.
  const std::set<std::string> noRow = {"WebSocketModule.connect", "WebSocketModule.getRemoteIP"};
  // The opposite case: the tables say bool where the records say nothing. Lock's record holds just
  // lock and unlock, so the other two keys are met in the second loop only.
  const std::set<std::string> boolOnlyInTable = {"Lock.lock", "Lock.unlock", "Lock.setAutoLock",
                                                 "Lock.isLocking"};
  std::set<std::string> methodKeys;
  for (const Shape& shape : kShapes) {
    ClassStruct& cls = Class(shape.key);
    for (const FuncStruct& method : cls.methods) {
      const std::string key = cls.name + "." + method.name;
      methodKeys.insert(key);
      // The tables have one row per name, not per overload. Overloads yield the same key several
      // times and each is compared with that one row, so overloads with different results can't
      // all agree with it.
      std::string wantClass, wantBase;
      if (!method.returnClasses.empty()) wantClass = method.returnClasses[0];
      if (!method.returnBaseTypes.empty()) wantBase = method.returnBaseTypes[0];
      // The exceptions come after the values taken from the record, because they have to override
      // them.
      if (noRow.count(key)) wantClass = wantBase = "";
      if (boolOnlyInTable.count(key)) wantBase = "bool";
      EXPECT_EQ(classes.GetFuncReturnType(key), wantClass) << key;
      EXPECT_EQ(classes.GetFuncReturnBaseType(key), wantBase) << key;
    }
  }
  // No row names a method these classes lack, but for two of Lock's.
  std::set<std::string> prefixes;
  // The dot is part of the prefix, to match the way the owner is cut out of a key below.
  for (const Shape& shape : kShapes) prefixes.insert(std::string(shape.key) + ".");
  for (const auto* table : {&classes.m_funcReturnType, &classes.m_funcReturnBaseType})
    for (const auto& row : *table) {
      // Takes the key up to and including its first dot, so "Lock.lock" gives "Lock.". For a key
      // without a dot, such as "os::stat", find returns npos; adding 1 wraps to 0 and the result
      // is empty, which is no prefix in the set.
      const std::string cls = row.first.substr(0, row.first.find('.') + 1);
      // Skips rows of other classes and rows whose method was seen above. What is left names a
      // method that the records lack.
      if (!prefixes.count(cls) || methodKeys.count(row.first)) continue;
      EXPECT_TRUE(boolOnlyInTable.count(row.first)) << row.first;
    }
}

// A method DoAction with two parameters, declared in a script class, learns
// that it is an HTTP action: its parameters are the request and response.
TEST_F(SystemClasses, DoActionParametersAreTheRequestAndTheResponse) {
  Compile c(nullptr);
  const std::string text =
      "class Hello {\n"
      "  function DoAction(req, res) { }\n"
      "  function Other(req, res) { }\n"
      "}\n"
      "class One {\n"
      "  function DoAction(req) { }\n"
      "}\n"
      "function DoAction(req, res) { }\n";
  c.Init(text.data(), text.size());
  // Follows class, method and parameter, giving "<missing>" if a step finds nothing. An empty list
  // then means that the parameter was parsed but has no type.
  auto classesOf = [&](const char* cls, const char* func, const char* parm) -> Texts {
    ClassStruct* owner = c.GetClass(cls);
    FuncStruct* fn = owner ? owner->GetNameFunc(func) : nullptr;
    ProStruct* local = fn ? fn->GetProperty(parm) : nullptr;
    return local ? local->classNames : Texts{"<missing>"};
  };
  EXPECT_EQ(classesOf("Hello", "DoAction", "req"), Texts{"HttpServerRequest"});
  EXPECT_EQ(classesOf("Hello", "DoAction", "res"), Texts{"HttpServerResponse"});
  // The same parameters under another method name stay untyped, so it is the method's name and not
  // the parameters' names that counts.
  EXPECT_EQ(classesOf("Hello", "Other", "req"), Texts{});
  // The row is for two parameters. With one, nothing is typed, not even the first.
  EXPECT_EQ(classesOf("One", "DoAction", "req"), Texts{});
  // A function outside a class is no action.
  FuncStruct* global = c.GetGlobeFunc("DoAction");
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->GetProperty("req")->classNames, Texts{});
  // Both classes are in the registry, though no script may create them.
  for (const char* name : {"HttpServerRequest", "HttpServerResponse"}) {
    // Being creatable only decides about "new" completion. GetClass still finds both records, so
    // members can be looked up for a parameter typed this way.
    EXPECT_FALSE(Class(name).canNew) << name;
  }
}

// The dump tool prints these classes, and the logger records as the class
// registry made them before the module catalog ran.
TEST(SystemClassesDump, ThePreliminaryLoggerRecordsAndTheClasses) {
  JsonObject* root = CatalogDump().json.m_pRoot;
  ASSERT_NE(root, nullptr);
  auto methodNames = [](JsonObject* cls) {
    Texts names;
    JsonObject* methods = Member(cls, "methods");
    // A class without a "methods" member gives an empty list, so the comparison fails with a
    // readable message instead of a null access.
    for (int i = 0; methods && i < methods->Size(); ++i)
      names.push_back(Member(methods->GetArrayValue(i), "name")->AsString());
    return names;
  };

  JsonObject* preliminary = Member(root, "preliminary");
  // The list is exact: these three keys and no other record are printed as preliminary.
  EXPECT_EQ(MemberKeys(preliminary),
            (Texts{"logger::Logger", "logger::LoggerOutputConsole", "logger::LoggerOutputFile"}));
  JsonObject* logger = Member(preliminary, "logger::Logger");
  ASSERT_NE(logger, nullptr);
  // The JSON gives C strings, so the texts have to be compared by content and not by address.
  EXPECT_STREQ(Member(logger, "name")->AsString(), "logger::Logger");
  EXPECT_STREQ(Member(logger, "moduleName")->AsString(), "logger");
  EXPECT_FALSE(Member(logger, "canNew")->AsBool());
  EXPECT_EQ(methodNames(logger), (Texts{"debug", "info", "warn", "error", "fatal"}));
  EXPECT_EQ(methodNames(Member(preliminary, "logger::LoggerOutputFile")),
            (Texts{"setFileAppend", "setMaxFileSize", "setRenameType", "setCheckFileNameType"}));
  EXPECT_EQ(Member(Member(preliminary, "logger::LoggerOutputFile"), "ctorDocs")->Size(), 2);

  JsonObject* printed = Member(root, "classes");
  for (const Shape& shape : kShapes) {
    // The logger rows of kShapes describe the records checked above under "preliminary", so they
    // are not compared with the final classes. That leaves 26 of the 29 rows.
    if (std::string(shape.key).find("::") != std::string::npos) continue;
    JsonObject* cls = Member(printed, shape.key);
    ASSERT_NE(cls, nullptr) << shape.key;
    EXPECT_EQ(methodNames(cls).size(), shape.methods) << shape.key;
    // Size() is cast because the expected count is unsigned, and comparing mixed signs draws a
    // compiler warning.
    EXPECT_EQ(static_cast<size_t>(Member(cls, "ctorParms")->Size()), shape.forms) << shape.key;
    EXPECT_EQ(JsonTexts(Member(cls, "imports")), shape.imports) << shape.key;
  }
  // The one form of HttpServerRequest is an empty list, without texts.
  JsonObject* request = Member(printed, "HttpServerRequest");
  ASSERT_NE(request, nullptr);
  JsonObject* forms = Member(request, "ctorParms");
  // Must hold before element 0 is read twice below.
  ASSERT_EQ(forms->Size(), 1);
  // The type is checked before the size, so that a null or a text in this place is not taken for a
  // form without parameters.
  EXPECT_EQ(forms->GetArrayValue(0)->m_type, JSON_ARR);
  EXPECT_EQ(forms->GetArrayValue(0)->Size(), 0);
  EXPECT_EQ(Member(request, "ctorDocs")->Size(), 0);
  EXPECT_EQ(Member(request, "ctorExamples")->Size(), 0);
}

// What a document knows for the "new" items: where an import line goes and
// what it imports already.
struct Document {
  // Counts from 0 and goes into the edit unchanged: 2 gives an insertion at "2:0-2:0".
  int importLine = 0;
  std::set<std::string> imported;
  // Passes this object under the type the completion code expects. It is not a CodeFile, so the
  // pointer may only be handed on to DocumentQuery, which casts it back; reading it as a CodeFile
  // would be undefined behaviour.
  CodeFile* file() { return reinterpret_cast<CodeFile*>(this); }
};

// Answers the questions that the "new" items ask about a document. It keeps no state of its own:
// each answer comes from the Document behind the pointer, so one instance serves several
// documents.
class DocumentQuery final : public ICodeFileQuery {
 public:
  int GetAddImportLine(CodeFile* file) override {
    return reinterpret_cast<Document*>(file)->importLine;
  }
  bool FindImport(CodeFile* file, std::string name) override {
    // Names are compared exactly, so "lib/http" has to be spelt as in the class's import list.
    return reinterpret_cast<Document*>(file)->imported.count(name) > 0;
  }
};

class SystemClassItems : public SystemClasses {
 protected:
  // The registration is global and holds the address of a member of this fixture, so it must be in
  // place before a test asks for items.
  void SetUp() override { RegisterCodeFileQuery(&query); }
  // Takes the pointer back while the member still exists; GoogleTest runs TearDown before it
  // destroys the fixture. Later tests would otherwise be left with a dangling pointer.
  void TearDown() override { RegisterCodeFileQuery(nullptr); }

  // Returns the items for "new" as text, together with their extra edits, so that a whole result
  // can be compared in one string.
  std::string NewItems(const char* key, Document& document) {
    std::vector<CompletionItem> items;
    Class(key).AddNewCompletion(items, document.file(), false);
    return DumpItems(items);
  }
  // The prefix is taken by value because AddToCompletion wants the address of a string, which a
  // literal in the caller could not give.
  std::string MemberItems(const char* key, std::string prefix) {
    std::vector<CompletionItem> items;
    Class(key).AddToCompletion(items, &prefix, true);
    return DumpItems(items);
  }

  DocumentQuery query;
};

// An item brings an import edit when its class has an import that the document lacks. The three
// cases are all here: missing, present, and a class that needs none.
TEST_F(SystemClassItems, NewItemsCarryTheImportTheDocumentLacks) {
  Document bare;
  // Has four of the five import names used by these classes. OVCLib.code is left out on purpose,
  // for the CLibCallBack case below.
  Document withImports{2, {"OVSQLite.code", "RADeVAZ.code", "OVSocket.code", "lib/http"}};
  EXPECT_EQ(NewItems("SQLite", bare),
            "7 new SQLite(fileName,outTime) => SQLite(${1:fileName},${2:outTime}) detail=SQLite "
            "database client, outTime is the wait time in ms when the database is locked (default "
            "no wait). A missing file is created automatically. doc=var sqlite = new "
            "SQLite(\"e:/aaa.db\") deprecated\n"
            "  + 0:0-0:0 import OVSQLite.code\\n\n");
  EXPECT_EQ(NewItems("SQLite", withImports).find("import"), std::string::npos);
  EXPECT_NE(NewItems("MySQL", bare).find("new MySQL(ip,port,user,pwd,dbname,\"utf8\")"),
            std::string::npos);
  EXPECT_NE(NewItems("MySQL", bare).find("+ 0:0-0:0 import RADeVAZ.code\\n"), std::string::npos);
  EXPECT_EQ(
      NewItems("TcpModule", withImports),
      "7 new TcpModule() => TcpModule() detail=High-performance TCP server/client. Windows uses "
      "IOCP, Linux uses epoll, macOS uses poll. Constructor may take a log child name "
      "(default log orvane.tcpmodule). doc=var tcpModule = new TcpModule() deprecated\n");
  // One item per form, in the order of the forms, each with the edit.
  EXPECT_EQ(
      NewItems("Cookie", bare),
      "7 new Cookie(key,name) => Cookie(${1:key},${2:name}) detail=cookie doc=var cookie = new "
      "Cookie(\"aaa\",\"bbb\") deprecated\n"
      "  + 0:0-0:0 import lib/http\\n\n"
      "7 new Cookie() => Cookie() detail=empty cookie doc=var cookie = new Cookie() deprecated\n"
      "  + 0:0-0:0 import lib/http\\n\n");
  const std::string callbacks = NewItems("CLibCallBack", withImports);
  // The closing bracket right after the dots makes this match the first form alone, since the
  // second continues with ",threadDel".
  EXPECT_NE(callbacks.find("CLibCallBack(ovfunc,returnType,parm1Type,parm2Type,......)"),
            std::string::npos);
  EXPECT_NE(callbacks.find("CLibCallBack(ovfunc,returnType,parm1Type,parm2Type,......,threadDel)"),
            std::string::npos);
  EXPECT_NE(callbacks.find("+ 2:0-2:0 import OVCLib.code\\n"), std::string::npos);
  // ByteArray has an empty import list, so even a document without imports gets no edit.
  EXPECT_EQ(NewItems("ByteArray", bare).find("import"), std::string::npos);
}

// Member completion gives one item per overload, in record order, unlike GetNameFunc, which stops
// at the first.
TEST_F(SystemClassItems, MemberItemsOfferEveryForm) {
  EXPECT_EQ(MemberItems("ByteArray", "readS"),
            "3 readString() => readString() detail=Read a string at the read position, stopping at "
            "'\\0'. doc=var v = myByte.readString()\n"
            "3 readString(len) => readString(${1:len}) detail=Read a string of the given length "
            "at the read position. doc=var v = myByte.readString(10)\n");
  // CLibStruct has no methods, so there is nothing to offer.
  EXPECT_EQ(MemberItems("CLibStruct", ""), "");
  // The prefix fits two different names, readInt and readInt64, so both are offered. Neither has
  // parameters, hence no placeholders in the inserted text.
  EXPECT_EQ(MemberItems("CLibPointer", "readI"),
            "3 readInt() => readInt() detail=Read 4 bytes from the current address as an int. "
            "auto=true advances the address by 4 after reading. doc=var intv = ponter.readInt()\n"
            "3 readInt64() => readInt64() detail=Read 8 bytes from the current address as a long "
            "long. doc=var intv = ponter.readInt64()\n");
}
