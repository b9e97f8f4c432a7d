// The module catalog's content: every module with its functions in order,
// the global functions, and exact records where a text is easy to get wrong
// (escaped quotes, "|", line ends, default values in parameter names).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CompileState.h"
#include "NormalClass.h"
#include "NormalModule.h"

namespace {

using Texts = std::vector<std::string>;

struct ModuleCase {
  const char* name;
  const char* doc;
  Texts funcNames;  // in declaration order, overloads in their own places
};

// The five modules that have functions but no classes. logger, zip, gd and redis are checked
// further down, their classes through kClassCases.
const ModuleCase kModuleCases[] = {
    {"math",
     "math module: mathematical functions",
     {"rand", "rand", "abs", "pow", "max", "min", "sqrt", "cbrt", "sin", "cos", "tan", "asin",
      "acos", "atan"}},
    {"json", "json module: JSON encode/decode", {"parseJsonString", "toJsonString"}},
    {"thread",
     "thread module: thread and synchronization",
     {"sleep", "create", "getID", "setLocal", "getLocal", "clearLocal", "clearLocal"}},
    {"net",
     "net module: socket network operations",
     {"socket", "bind", "bind", "listen", "accept", "accept", "connect", "recv", "send", "recvfrom",
      "sendto", "closesocket", "getsockname", "setsockopt", "getsockopt", "setblocking",
      "getlasterr"}},
    {"os",
     "os module: operating system functions",
     {"systemName", "getProcessID", "createProcess", "killProcessByID", "killProcessByName",
      "getProcessByName", "getDirList", "mkdir", "rmdir", "access", "stat", "remove", "rename",
      "system"}},
};

// Names as a script writes them, with case counting: the global Sleep is listed here, while the
// lower-case sleep belongs to the thread module and must not be found as a global. The order of
// this list is not compared with the registry's.
const Texts kGlobalNames = {"strlen",
                            "strget",
                            "strset",
                            "strsplit",
                            "strjoin",
                            "strfind",
                            "strifind",
                            "strrfind",
                            "strirfind",
                            "stricmp",
                            "strnicmp",
                            "strreplace",
                            "strireplace",
                            "strlower",
                            "strupper",
                            "strascii",
                            "base64_encode",
                            "base64_decode",
                            "md5",
                            "url_encode",
                            "url_decode",
                            "crc32",
                            "str_convert",
                            "sprintf",
                            "Sleep",
                            "GetRoot",
                            "OrvaneHome",
                            "OrvaneBit",
                            "OrvaneInstruction",
                            "OrvaneVersion",
                            "CallOVFunc",
                            "CallOVObjFunc",
                            "FindOVObjFunc",
                            "OVType",
                            "INT",
                            "UINT",
                            "LONG",
                            "FLOAT",
                            "STRING",
                            "GetInput",
                            "time",
                            "mtime"};

// Keeps order and repeats, so an overloaded function appears once per form and a lost or moved
// overload shows up in the comparison.
Texts FuncNames(const std::vector<FuncStruct>& funcs) {
  Texts names;
  for (const FuncStruct& func : funcs) names.push_back(func.name);
  return names;
}

// What every module function and module-class method has in common: public,
// no owner names, no locals, no position and no result of its own (the
// class registry's return tables type a few of them).
void ExpectPlainRecord(const FuncStruct& func, const std::string& where) {
  SCOPED_TRACE(where + " " + func.name);
  EXPECT_EQ(func.access, CS_PUBLIC);
  // The owner names stay empty even for a function that sits in a module's list or a method in a
  // module class; the owner is known only from the record that contains it. Methods of the
  // built-in classes differ, as they carry their className.
  EXPECT_EQ(func.moduleName, "");
  EXPECT_EQ(func.className, "");
  EXPECT_TRUE(func.locals.empty());
  EXPECT_TRUE(func.returnBaseTypes.empty());
  EXPECT_TRUE(func.returnClasses.empty());
  EXPECT_EQ(func.startLine, 0);
  // Functions hold 0 here, whereas the class records are expected to hold -1 in their field of the
  // same name.
  EXPECT_EQ(func.nameStartCol, 0);
  EXPECT_FALSE(func.doc.empty());
  EXPECT_FALSE(func.example.empty());
}

// Builds both registries for each test. Members are constructed in the order they are declared,
// and the class registry must come first: building the modules puts their class records into it,
// replacing some that are already there.
class ModuleCatalog : public ::testing::Test {
 protected:
  NormalClass classes;
  NormalModule modules;

  // Returns a function by its position in the module, counted from 1. Func("math", 2) is funcs[1],
  // the second form of rand, which a lookup by name cannot reach. A position of 0, one past the
  // end or an unknown module records a failure and yields an empty static record.
  const FuncStruct& Func(const char* module, size_t position) {
    static const FuncStruct none;
    ModuleStruct* record = modules.GetModule(module);
    if (!record || position < 1 || position > record->funcs.size()) {
      ADD_FAILURE() << "no function " << position << " in " << module;
      return none;
    }
    return record->funcs[position - 1];
  }
};

TEST_F(ModuleCatalog, EachModuleHoldsItsFunctionsInDeclarationOrder) {
  for (const ModuleCase& c : kModuleCases) {
    SCOPED_TRACE(c.name);
    ModuleStruct* module = modules.GetModule(c.name);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name, c.name);
    EXPECT_EQ(module->doc, c.doc);
    // The example of a module is just its import statement, so it can be derived from the name:
    // "import math" for math.
    EXPECT_EQ(module->example, std::string("import ") + c.name);
    EXPECT_EQ(FuncNames(module->funcs), c.funcNames);
    // This holds for the modules of this table only; logger, zip, gd and redis do have classes.
    EXPECT_TRUE(module->classes.empty());
    EXPECT_TRUE(module->vars.empty());
    EXPECT_TRUE(module->consts.empty());
    EXPECT_EQ(module->file, nullptr);
    for (const FuncStruct& func : module->funcs) ExpectPlainRecord(func, c.name);
  }
  // Names that occur only inside examples are no entries.
  EXPECT_EQ(modules.GetModule("math")->GetNameFunc("PI"), nullptr);
}

// Of several functions with one name, GetNameFunc returns the one declared first. The table gives
// the parameters of that first form; the lines after the loop reach the later forms by position.
TEST_F(ModuleCatalog, ANameLookupFindsTheFirstFormOfAnOverload) {
  struct Case {
    const char* module;
    const char* name;
    Texts parms;
  };
  const Case cases[] = {{"math", "rand", {}},
                        {"thread", "clearLocal", {"key"}},
                        {"net", "bind", {"sid", "port"}},
                        {"net", "accept", {"sid"}}};
  for (const Case& c : cases) {
    std::string name = c.name;
    FuncStruct* func = modules.GetModule(c.module)->GetNameFunc(name);
    ASSERT_NE(func, nullptr) << c.name;
    EXPECT_EQ(func->parms, c.parms) << c.name;
  }
  // Position 2 is the second rand, with begin and end, where the lookup above gave the form
  // without parameters.
  EXPECT_EQ(Func("math", 2).parms, (Texts{"begin", "end"}));
  // For clearLocal the order is the other way round: the form with a key comes first and the one
  // without parameters second.
  EXPECT_EQ(Func("thread", 7).parms, Texts{});
  EXPECT_EQ(Func("net", 3).parms, (Texts{"sid", "port", "ip"}));
  EXPECT_EQ(Func("net", 6).parms, (Texts{"sid", "socket_addr"}));
}

TEST_F(ModuleCatalog, ModuleFunctionTextsAreExact) {
  // Position 6 is the second accept, the form that also takes a socket_addr. The positions in this
  // test are those of kModuleCases, counted from 1.
  const FuncStruct& accept = Func("net", 6);
  EXPECT_EQ(accept.doc,
            "Accept a client connection, fills the peer address into the socket_addr object.");
  EXPECT_EQ(accept.example,
            "var sa = new net::socket_addr();\r\nvar ns = net::accept(s,sa);\r\nprint \"ip:\" + "
            "sa.ip;\r\nprint \"port:\" + sa.port;");
  const FuncStruct& sendto = Func("net", 11);
  EXPECT_EQ(sendto.parms, (Texts{"sid", "hostname", "port", "bytes", "len", "flags"}));
  // The example holds real carriage returns and line feeds, including an empty line between its
  // two calls; the comparison covers them along with the text.
  EXPECT_EQ(sendto.example,
            "net::sendto(s,\"192.168.1.20\",9001,\"hello\");\r\n\r\nvar bytes = new "
            "ByteArray();\r\nbytes.writeString(\"hello\")\r\nnet::sendto(s,\"192.168.1.20\",9001,"
            "bytes);");
  EXPECT_EQ(Func("net", 8).doc,
            "Receive data into the ByteArray, returns the received length. <=0 means the "
            "connection was closed or an error occurred.");

  // The quotes around the system names are part of the description, so they are escaped here only
  // for C++.
  EXPECT_EQ(Func("os", 1).doc,
            "Get the operating system type, returns \"windows\", \"linux\" or \"macos\".");
  // One parameter, although the description and the example speak of a second.
  const FuncStruct& rmdir = Func("os", 9);
  EXPECT_EQ(rmdir.parms, Texts{"path"});
  EXPECT_EQ(rmdir.example,
            "os::rmdir(\"c:/111\")\r\n\r\n//remove child files\r\nos::rmdir(\"c:/111\",true)");

  // PI appears inside this example and nowhere as a function, which is why the lookup of "PI" in
  // the math module must give null.
  EXPECT_EQ(Func("math", 12).example, "var a = math::asin(0.5) * 180 / math::PI;");
  EXPECT_EQ(Func("json", 1).doc,
            "Parse a JSON string, returns a Map or Array. Returns null on error.");
  EXPECT_EQ(Func("thread", 4).example, "thread::setLocal(\"key\",valueObj)");
  EXPECT_EQ(Func("thread", 2).doc,
            "Create a new thread running func, the optional parm is passed as the argument. "
            "Returns the thread handle.");
}

TEST_F(ModuleCatalog, GlobalFunctionsAreExactlyTheFortyTwoNames) {
  // Three checks make the list exact: the registry has 42 entries, the list has 42 distinct names,
  // and each listed name is found. Without the distinct count, a name written twice here could
  // hide an entry that is not listed.
  EXPECT_EQ(modules.m_globeFuncs.size(), 42u);
  EXPECT_EQ(std::set<std::string>(kGlobalNames.begin(), kGlobalNames.end()).size(), 42u);
  for (const std::string& name : kGlobalNames) {
    FuncStruct* func = modules.GetGlobeFunc(name);
    // Ends the test on the first missing name, because the lines below read through the pointer.
    ASSERT_NE(func, nullptr) << name;
    EXPECT_EQ(func->name, name);
    EXPECT_EQ(func->access, CS_PUBLIC) << name;
    EXPECT_EQ(func->moduleName, "") << name;
    EXPECT_EQ(func->className, "") << name;
    // Every one but three declares a result.
    bool noResult = name == "Sleep" || name == "CallOVFunc" || name == "CallOVObjFunc";
    // Compares two truth values, so it fails both when one of the three exceptions has a result
    // and when another function has none.
    EXPECT_EQ(func->returnBaseTypes.empty() && func->returnClasses.empty(), noResult) << name;
  }
  // Exact and case-sensitive; module names and module functions are not global.
  for (const char* name : {"sleep", "int", "Int", "rand", "math", "strLen", ""})
    EXPECT_EQ(modules.GetGlobeFunc(name), nullptr) << name;
}

TEST_F(ModuleCatalog, GlobalFunctionRecordsAreExact) {
  const FuncStruct* split = modules.GetGlobeFunc("strsplit");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->parms, (Texts{"str", "delims"}));
  // A class result leaves the base types empty: strsplit names Array in returnClasses only. The
  // functions in the table at the end of this test are the opposite case.
  EXPECT_EQ(split->returnBaseTypes, Texts{});
  EXPECT_EQ(split->returnClasses, Texts{"Array"});
  EXPECT_EQ(split->doc, "Split str by delims, returns an Array of substrings.");
  // The "|" stands inside the text twice, as a separator in the sample string and as the delimiter
  // argument, and must arrive unchanged.
  EXPECT_EQ(split->example, "var strArr = strsplit(\"111|222\", \"|\")");

  const FuncStruct* join = modules.GetGlobeFunc("strjoin");
  EXPECT_EQ(join->example, "var str = strjoin([\"111\", \"222\"], \",\")");

  // A default value is kept as part of the parameter's text: "idx=0" is one entry, not a name with
  // a separate value.
  for (const char* name : {"strfind", "strifind", "strrfind", "strirfind"})
    EXPECT_EQ(modules.GetGlobeFunc(name)->parms, (Texts{"s1", "s2", "idx=0"})) << name;
  for (const char* name : {"strreplace", "strireplace"})
    EXPECT_EQ(modules.GetGlobeFunc(name)->parms, (Texts{"str", "str1", "str2", "cnt"})) << name;
  EXPECT_EQ(modules.GetGlobeFunc("strget")->parms, (Texts{"str", "begin", "end"}));

  // The local variable hides the C library function of the same name until the end of this test.
  const FuncStruct* sprintf = modules.GetGlobeFunc("sprintf");
  // The three dots are stored as an ordinary second parameter, so the list has two entries.
  EXPECT_EQ(sprintf->parms, (Texts{"fmt", "..."}));
  EXPECT_EQ(sprintf->doc,
            "Format a string like C sprintf. Supports %d/%u/%f/%o/%s/%x/%X/%a and flags (+, ', "
            "width, .prec).");
  EXPECT_EQ(sprintf->example, "var str = sprintf(\"%a %d...%s\", \"111\", 22, \"3333\")");

  EXPECT_EQ(modules.GetGlobeFunc("CallOVFunc")->example,
            "var res = CallOVFunc(\"Sleep\", [1000])\r\nvar root = CallOVFunc(\"GetRoot\")");
  EXPECT_EQ(modules.GetGlobeFunc("CallOVObjFunc")->example,
            "var v = CallOVObjFunc(array, \"get\", [0])\r\nvar size = CallOVObjFunc(array, "
            "\"size\")");
  EXPECT_EQ(modules.GetGlobeFunc("CallOVObjFunc")->parms, (Texts{"obj", "funcName", "parmArray"}));
  EXPECT_EQ(modules.GetGlobeFunc("stricmp")->doc,
            "Compare s1 and s2 case-insensitively. Returns 1 (s1>s2), 0 (s1==s2), -1 (s1<s2).");
  EXPECT_EQ(modules.GetGlobeFunc("GetRoot")->parms, Texts{});

  // Functions whose result is a base type. The loop also checks that they name no result class, so
  // a type entered in the wrong list fails on both lines.
  struct Result {
    const char* name;
    const char* baseType;
  };
  for (const Result& r :
       {Result{"UINT", "uint"}, Result{"INT", "int"}, Result{"LONG", "long"},
        Result{"FLOAT", "float"}, Result{"crc32", "long"}, Result{"FindOVObjFunc", "bool"},
        Result{"mtime", "long"}, Result{"time", "int"}, Result{"OVType", "string"}}) {
    EXPECT_EQ(modules.GetGlobeFunc(r.name)->returnBaseTypes, Texts{r.baseType}) << r.name;
    EXPECT_EQ(modules.GetGlobeFunc(r.name)->returnClasses, Texts{}) << r.name;
  }
}

// One class that belongs to a module, with both ways to reach it: key is module and name joined by
// "::", so "zip::ZipFile" is ZipFile in the classes of zip.
struct ClassCase {
  const char* key;  // in the class registry
  const char* module;
  const char* name;  // in the module's classes
  bool canNew;
  Texts imports;
  size_t ctorForms;
  size_t methodCount;
};

// Logger is the one entry that cannot be created, and it has no constructor form;
// LoggerOutputConsole can be created but has no methods.
const ClassCase kClassCases[] = {
    {"logger::LoggerOutputFile", "logger", "LoggerOutputFile", true, {}, 2, 3},
    {"logger::LoggerOutputConsole", "logger", "LoggerOutputConsole", true, {}, 1, 0},
    {"logger::Logger", "logger", "Logger", false, {}, 0, 5},
    {"zip::ZipFile", "zip", "ZipFile", true, {"lib/zip"}, 1, 8},
    {"gd::Image", "gd", "Image", true, {"lib/gd"}, 1, 42},
    {"redis::Client", "redis", "Client", true, {"lib/redis"}, 1, 66},
};

TEST_F(ModuleCatalog, TheNineModulesAndTheirFunctionCounts) {
  Texts keys;
  for (const auto& entry : modules.m_modules) keys.push_back(entry.first);
  // The keys are expected in alphabetical order, the order in which the loop over m_modules gives
  // them, not the order in which the modules appear in kModuleCases.
  EXPECT_EQ(keys, (Texts{"gd", "json", "logger", "math", "net", "os", "redis", "thread", "zip"}));
  size_t funcs = 0, classCount = 0;
  for (const auto& entry : modules.m_modules) {
    funcs += entry.second->funcs.size();
    classCount += entry.second->classes.size();
    // Covers the logger functions too, which are not in kModuleCases and so are not reached by the
    // earlier test.
    for (const FuncStruct& func : entry.second->funcs) ExpectPlainRecord(func, entry.first);
  }
  // The sum is 14 for math, 2 for json, 7 for thread, 17 for net, 14 for os and 7 for logger. zip,
  // gd and redis add nothing, as the loop below confirms.
  EXPECT_EQ(funcs, 61u);
  // Three classes from logger and one each from zip, gd and redis.
  EXPECT_EQ(classCount, 6u);
  // Overloads count singly: getLogger stands here three times and addLoggerOutput twice, which
  // makes the seven functions of logger.
  EXPECT_EQ(FuncNames(modules.GetModule("logger")->funcs),
            (Texts{"getLogger", "getLogger", "getLogger", "setRootLoggerLevel", "setLoggerLevel",
                   "addLoggerOutput", "addLoggerOutput"}));
  for (const char* name : {"zip", "gd", "redis"}) {
    ModuleStruct* module = modules.GetModule(name);
    EXPECT_TRUE(module->funcs.empty()) << name;
    EXPECT_EQ(module->example, std::string("import ") + name);
  }
  EXPECT_EQ(modules.GetModule("logger")->doc, "logger module: logging framework");
  EXPECT_EQ(modules.GetModule("zip")->doc, "zip module: zip archive compression");
  EXPECT_EQ(modules.GetModule("gd")->doc, "gd module: image processing (GD library)");
  EXPECT_EQ(modules.GetModule("redis")->doc, "redis module: Redis client");
}

TEST_F(ModuleCatalog, ModuleClassesAreTheRecordsTheClassRegistryHolds) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.key);
    ModuleStruct* module = modules.GetModule(c.module);
    ASSERT_NE(module, nullptr);
    // Must come before the indexing on the next line: operator[] of a map would insert an empty
    // class under a missing name, and the test would then examine a record it had made itself.
    ASSERT_EQ(module->classes.count(c.name), 1u);
    ClassStruct* cls = &module->classes[c.name];
    // The very record, not a copy; the short name alone is no key.
    EXPECT_EQ(classes.GetClass(c.key), cls);
    // Lookup by the short name must fail, so module classes can be reached only with their module
    // in front.
    EXPECT_EQ(classes.GetClass(c.name), nullptr);
    EXPECT_EQ(cls->name, c.name);
    EXPECT_EQ(cls->moduleName, c.module);
    EXPECT_EQ(cls->canNew, c.canNew);
    EXPECT_EQ(cls->nameStartCol, -1);
    EXPECT_EQ(cls->baseName, "");
    EXPECT_TRUE(cls->properties.empty());
    EXPECT_EQ(cls->imports, c.imports);
    // Forms, descriptions and examples run in parallel for these classes, one of each per form.
    // The built-in XmlNode shows that this is no general rule, since it has a form without an
    // example.
    EXPECT_EQ(cls->ctorParms.size(), c.ctorForms);
    EXPECT_EQ(cls->ctorDocs.size(), c.ctorForms);
    EXPECT_EQ(cls->ctorExamples.size(), c.ctorForms);
    EXPECT_EQ(cls->methods.size(), c.methodCount);
    for (const FuncStruct& method : cls->methods) ExpectPlainRecord(method, c.key);
  }
  // Counts the registry's module keys independently of the table. Together with the six lookups
  // above, a count of six leaves no module class that kClassCases does not know.
  size_t moduleKeys = 0;
  for (const auto& entry : classes.m_classes)
    if (entry.first.find("::") != std::string::npos) ++moduleKeys;
  EXPECT_EQ(moduleKeys, 6u);
  // The 42 classes of the class registry, three of them replaced under their
  // keys, and the classes of zip, gd and redis.
  EXPECT_EQ(classes.m_classes.size(), 45u);
}

TEST_F(ModuleCatalog, LoggerRecordsAreExact) {
  // The part that the examples of setRootLoggerLevel and setLoggerLevel have in common. Its lines
  // end in a lone line feed, the last one included, so the closing comment mark that follows
  // starts a line of its own.
  const char* levels =
      "logger::LOGGER_LEVEL_OFF = 0\nlogger::LOGGER_LEVEL_FATAL = 1\nlogger::LOGGER_LEVEL_ERROR = "
      "2\nlogger::LOGGER_LEVEL_WARN = 3\nlogger::LOGGER_LEVEL_INFO = 4\nlogger::LOGGER_LEVEL_DEBUG "
      "= 5\n";
  // Begins with std::string so that the pieces are joined by its operator; two char pointers
  // cannot be added.
  EXPECT_EQ(Func("logger", 4).example,
            std::string("/**\n@param logLevel:int\n") + levels +
                "*/\n\nlogger::setRootLoggerLevel(logger::LOGGER_LEVEL_INFO)");
  EXPECT_EQ(Func("logger", 5).example,
            std::string("/**\n@param loggerName:string\n@param logLevel:int\n") + levels +
                "*/\n\nlogger::setLoggerLevel(\"test.log1\",logger::LOGGER_LEVEL_INFO)");
  // The third form of getLogger. Its second entry is the text "false", stored in the list like a
  // parameter name; the same happens with "true" for setFileAppend below.
  EXPECT_EQ(Func("logger", 3).parms, (Texts{"logName", "false"}));
  EXPECT_EQ(Func("logger", 6).example,
            "/**\n@param loggerOutput:object - Output channel (LoggerOutputConsole, "
            "LoggerOutputFile).\n@param formatStr:string - Log message format pattern "
            "(\"%m\",\"%p\",\"%t\",\"%s\" ...).\n*/\n\nvar consoleLogger = new "
            "logger::LoggerOutputConsole();\r\nlogger::addRootLoggerOutput(consoleLogger,\"%m\")");
  // The lookup gives the first of the three getLogger forms, the one without parameters, while
  // position 3 above gave the last.
  std::string name = "getLogger";
  EXPECT_EQ(modules.GetModule("logger")->GetNameFunc(name)->parms, Texts{});
  name = "addLoggerOutput";
  EXPECT_EQ(modules.GetModule("logger")->GetNameFunc(name)->parms,
            (Texts{"loggerOutput", "formatStr"}));

  ClassStruct* file = classes.GetClass("logger::LoggerOutputFile");
  ASSERT_NE(file, nullptr);
  // Two forms, the second with fileNameRule added. Each has its own description, and here the two
  // descriptions are equal, so both are listed.
  EXPECT_EQ(file->ctorParms,
            (std::vector<Texts>{{"dir", "fileName"}, {"dir", "fileName", "fileNameRule"}}));
  EXPECT_EQ(file->ctorDocs, (Texts{"LoggerOutputFile", "LoggerOutputFile"}));
  EXPECT_EQ(file->ctorExamples[0],
            "var fileLogger = new logger::LoggerOutputFile(GetRoot(),\"testlog\")\r\nvar "
            "fileLogger = new logger::LoggerOutputFile(null,\"testlog\")");
  EXPECT_EQ(FuncNames(file->methods), (Texts{"setFileAppend", "setMaxFileSize", "setRenameType"}));
  EXPECT_EQ(file->methods[0].parms, Texts{"true"});
  EXPECT_EQ(file->methods[1].example,
            "file max size. normal:50MB\r\n\r\nfileLogger.setMaxFileSize(1024 * 1024 * 100)");

  ClassStruct* console = classes.GetClass("logger::LoggerOutputConsole");
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->ctorParms, std::vector<Texts>{Texts{}});
  EXPECT_EQ(console->ctorExamples, Texts{"var consoleLogger = new logger::LoggerOutputConsole()"});

  ClassStruct* logger = classes.GetClass("logger::Logger");
  ASSERT_NE(logger, nullptr);
  EXPECT_EQ(FuncNames(logger->methods), (Texts{"debug", "info", "warn", "error", "fatal"}));
  // The five methods follow one pattern, so their texts are built from the name: debug must have
  // the description "debug log" and the example logger.debug("log text").
  for (const FuncStruct& method : logger->methods) {
    EXPECT_EQ(method.parms, Texts{"log"});
    EXPECT_EQ(method.doc, method.name + " log");
    EXPECT_EQ(method.example, "logger." + method.name + "(\"log text\")");
  }
  // Offered by "new" completion: the two creatable classes, not Logger.
  std::vector<std::string> creatable;
  // The prefix is matched against the registry key, since the class names collected here do not
  // contain "logger::" themselves.
  for (ClassStruct* cls : classes.GetClassVecByName("logger::")) creatable.push_back(cls->name);
  EXPECT_EQ(creatable, (Texts{"LoggerOutputConsole", "LoggerOutputFile"}));
}

TEST_F(ModuleCatalog, ZipGdAndRedisRecordsAreExact) {
  ClassStruct* zip = classes.GetClass("zip::ZipFile");
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip->ctorDocs, Texts{"Zip archive for reading/creating compressed files."});
  EXPECT_EQ(zip->ctorExamples, Texts{"var zipFile = new zip::ZipFile()"});
  EXPECT_EQ(FuncNames(zip->methods),
            (Texts{"open", "close", "getCurrentFileInfo", "readCurrentFileInfo", "nextFile",
                   "extractTo", "addLocalFile", "addBytesFile"}));
  EXPECT_EQ(zip->methods[0].doc,
            "Open a zip file, mode is \"r\" (read) or \"w\" (write). Returns true on success.");

  ClassStruct* image = classes.GetClass("gd::Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ctorExamples, Texts{"var image = new gd::Image()"});
  std::string name = "saveJpegFile";
  // These are plain vector indices, counted from 0, unlike the positions Func takes. Comparing
  // addresses shows that index 28 is the first form of saveJpegFile; index 29 is its second form,
  // which adds the quality.
  ASSERT_EQ(image->GetNameFunc(name), &image->methods[28]);
  EXPECT_EQ(image->methods[28].parms, Texts{"fileName"});
  EXPECT_EQ(image->methods[29].parms, (Texts{"fileName", "quality"}));
  // The two forms of saveJpegBytes follow at 30 and 31, so a row lost or added before them shifts
  // these checks.
  EXPECT_EQ(image->methods[30].name, "saveJpegBytes");
  EXPECT_EQ(image->methods[31].parms, Texts{"quality"});
  EXPECT_EQ(image->methods[24].name, "line");
  EXPECT_EQ(image->methods[24].parms, (Texts{"x1", "y1", "x2", "y2", "color"}));
  EXPECT_EQ(image->methods[2].example,
            "img.createFromJpeg(\"c:/1.jpeg\")\r\nimg.createFromJpeg(byteArray);");
  EXPECT_EQ(image->methods[27].example,
            "img.stringTTF(24,6,100,100,blue,\"C:/Windows/Fonts/simhei.ttf\",\"Hello\");");
  // The last method: index 41 of the 42 that kClassCases expects.
  EXPECT_EQ(image->methods[41].name, "sy");

  ClassStruct* client = classes.GetClass("redis::Client");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->ctorExamples, Texts{"var redis = new redis::Client()"});
  // Gathers the method names in a set, where a repeated name would count once. The 66 distinct
  // names expected below equal the method count in kClassCases, so no method of this class has a
  // second form.
  std::set<std::string> names;
  size_t assigned = 0;
  for (const FuncStruct& method : client->methods) {
    SCOPED_TRACE(method.name);
    names.insert(method.name);
    // Each example calls its own method on "redis", without a closing semicolon.
    std::string call = method.example;
    // An example may store its result first. Cutting after " = " turns var array =
    // redis.smembers("k") into redis.smembers("k"): the sign is found at 9 and the rest starts at
    // 12. Without a " = ", npos + 3 wraps round to 2, and what remains starts with "r ", which
    // fails the next check.
    if (call.rfind("var ", 0) == 0) {
      ++assigned;
      call = call.substr(call.find(" = ") + 3);
    }
    // Only the beginning and the last character are tested, so an example of two calls on two
    // lines, like that of set, passes as well.
    EXPECT_EQ(call.rfind("redis." + method.name + "(", 0), 0u);
    EXPECT_EQ(call.back(), ')');
    EXPECT_EQ(call.find(';'), std::string::npos);
  }
  EXPECT_EQ(names.size(), 66u);
  // Five examples store a result. A count is checked so that an example which gains or loses its
  // "var" part is noticed, although the loop accepts both shapes.
  EXPECT_EQ(assigned, 5u);
  EXPECT_EQ(client->methods[20].example, "redis.set(\"k\",\"v'\")\r\nredis.set(\"k2\",100)");
  EXPECT_EQ(client->methods[50].name, "scard");
  EXPECT_EQ(client->methods[50].parms, (Texts{"k", "v"}));
  EXPECT_EQ(client->methods[52].example, "var array = redis.smembers(\"k\")");
  // The descriptions are compared letter for letter, so a change of wording in the table has to be
  // made here as well.
  EXPECT_EQ(client->methods[13].doc, "set expire time.(second)");
  EXPECT_EQ(client->methods[34].doc, "get all field name.reutrn Array");
}

TEST_F(ModuleCatalog, ARebuildGivesTheSameRecords) {
  // Names are copied into maps of strings, because the module records they come from are rebuilt
  // by Init and must not be read through old pointers.
  std::map<std::string, Texts> before;
  for (const auto& entry : modules.m_modules) before[entry.first] = FuncNames(entry.second->funcs);
  const std::string splitExample = modules.GetGlobeFunc("strsplit")->example;

  // The order is that of the fixture's construction. The module step puts its class records into
  // the class registry, replacing entries made by the class step, so it has to run second.
  classes.Init("_init_");
  modules.Init("_init_");

  std::map<std::string, Texts> after;
  for (const auto& entry : modules.m_modules) after[entry.first] = FuncNames(entry.second->funcs);
  EXPECT_EQ(after, before);
  EXPECT_EQ(modules.m_globeFuncs.size(), 42u);
  EXPECT_EQ(modules.GetGlobeFunc("strsplit")->example, splitExample);
  // The result type is checked again after the rebuild; a second Init that appended to the old
  // record would give "Array" twice.
  EXPECT_EQ(modules.GetGlobeFunc("strsplit")->returnClasses, Texts{"Array"});
  // The class registry's module entries point into the new module records.
  for (const ClassCase& c : kClassCases) {
    // Fetched anew, since a pointer from before Init may refer to a record that no longer exists.
    ModuleStruct* module = modules.GetModule(c.module);
    ASSERT_NE(module, nullptr) << c.module;
    // As in the earlier test, this guards the operator[] below, which would otherwise create a
    // missing class instead of reporting it.
    ASSERT_EQ(module->classes.count(c.name), 1u) << c.key;
    EXPECT_EQ(classes.GetClass(c.key), &module->classes[c.name]) << c.key;
    // Reads through the registry's pointer after the rebuild. The method count would differ if the
    // rows had been added a second time to the same record.
    EXPECT_EQ(classes.GetClass(c.key)->methods.size(), c.methodCount) << c.key;
  }
}

}  // namespace
