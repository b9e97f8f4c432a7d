#pragma once

// The symbol model: the plain records in which the analyzer describes what
// one document declares and in which the built-in catalog describes the
// language's own library. Every record is a value: copying copies deeply,
// and no record owns anything through a pointer (`ModuleStruct::file` only
// refers to the document that declares the module).
//
// Lines count from 0; columns count bytes from the start of the line. A
// name's columns are half-open: [start, end). A line L lies in a record's
// range when startLine <= L <= endLine.
//
// Names are compared byte for byte, case-sensitively. The lookups return a
// pointer into the container that holds the record, or null (or -1).

#include <map>
#include <string>
#include <utility>
#include <vector>

class CodeFile;         // the server's document; the analyzer only holds pointers to it
struct CompletionItem;  // a protocol record, filled by the completion builders

// A variable, constant, property or parameter, with every declaration of
// its name and the types it may hold.
struct ProStruct {
  std::string name;
  // One entry per declaration of the name: its line and the columns of the name.
  std::vector<int> lines;
  std::vector<int> startCols;
  std::vector<int> endCols;
  std::vector<std::string> classNames;  // in the order found, no duplicates
  std::vector<std::string> baseTypes;
  // For a local made by assigning to an undeclared qualified name ("M::x = "),
  // the module part; "" for every declared record.
  std::string moduleName;
  std::string doc;
  std::string constValue;   // a constant's value: its tokens joined by one blank
  bool isDeclared = false;  // made by "var", "const" or a parameter list
  bool isConst = false;
  int access = 0;  // a COMPILE_STATE access code; read only on class properties

  // Appends `className` unless an equal name is already listed.
  void AddClassName(const std::string& className);
  // Picks the declaration that a use on `line` refers to: the last one
  // recorded at or before that line, else the first.  Writes its line and
  // name columns; false, changing nothing, when none is recorded.
  bool GetMinLine(int& line, int& startCol, int& endCol) const;
};

// One function or method.
struct FuncStruct {
  int startLine = 0;
  int endLine = 0;
  std::string name;  // as declared: the short name also for module functions
  int nameStartCol = 0;
  int nameEndCol = 0;
  std::string moduleName;          // the module that declares the function or its class
  std::string className;           // the class of a method; "" for other functions
  std::vector<std::string> parms;  // parameter names in order; a name may repeat
  // Parameters, local variables and names the body assigns without declaring.
  std::map<std::string, ProStruct> locals;
  std::string doc;
  std::string example;
  std::vector<std::string> returnClasses;
  std::vector<std::string> returnBaseTypes;
  int access = 0;  // a COMPILE_STATE access code

  // Index of the first parameter called `name`, -1 when there is none.
  int IsParm(const std::string& name) const;
  // The local (parameters included) called `name`.
  ProStruct* GetProperty(const std::string& name);

  // Appends `type` to returnBaseTypes unless an equal text is there.
  void AddReturnBaseType(const std::string& type);
  // Appends each of `types`, in order, to returnClasses unless already there.
  void AddReturnType(const std::vector<std::string>& types);
  // Enters a local. A name declared again in the same function keeps its
  // first record, which only gains the new declaration's position.
  void AddProperty(std::string name, ProStruct pro);

  // Completion (CompletionItems.cpp): this function as a call snippet; its
  // locals (parameters included) in key order whose names pass `prefix`.
  void AddToCompletion(std::vector<CompletionItem>& items);
  void AddProToCompletion(std::vector<CompletionItem>& items, std::string& prefix);
};

// One class: parsed from a document, or built into the catalog
// (`nameStartCol` -1).
struct ClassStruct {
  int startLine = 0;
  int endLine = 0;
  std::string moduleName;  // the declaring module; "" at top level
  std::string name;        // the short name, without the module
  std::string baseName;    // as written after "extends" (may be "M::C"); "" when none
  bool canNew = true;
  int nameStartCol = -1;  // -1 marks a built-in class
  int nameEndCol = 0;
  int curAccess = 0;                                // the access in force while the body is read
  std::vector<std::string> ctorDocs;                // one per constructor form
  std::vector<std::string> ctorExamples;            // parallel to ctorDocs
  std::vector<std::vector<std::string>> ctorParms;  // built-in classes only
  std::vector<std::string> imports;  // what a document must import to use a built-in class
  std::map<std::string, ProStruct> properties;
  std::vector<FuncStruct> methods;  // declaration order; a repeated name gives a second entry

  // First method, in declaration order, whose range contains `line`.
  FuncStruct* GetLineFunc(int line);
  // First method, in declaration order, called `name`.
  FuncStruct* GetNameFunc(const std::string& name);
  ProStruct* GetProperty(const std::string& name);

  // Completion (CompletionItems.cpp). The methods (the constructor left out)
  // and then the properties, filtered by `prefix` when it is not null and to
  // public members when `publicOnly`; base classes are the caller's walk.
  void AddToCompletion(std::vector<CompletionItem>& items, std::string* prefix, bool publicOnly);
  // The "new" entries: one per constructor (or "new Name()" without one);
  // a built-in class hands over to AddSelfToCompletion.  A module's class is
  // labelled with its module, «new M::Name()»; `qualify` puts the module
  // name into the inserted text too.
  void AddNewCompletion(std::vector<CompletionItem>& items, CodeFile* file, bool qualify);
  // The "new" entries of a built-in class, one per constructor form, each
  // with an edit per import that `file` lacks; `qualify` puts the module
  // name into the inserted text. Appends nothing for a script class.
  void AddSelfToCompletion(std::vector<CompletionItem>& items, CodeFile* file, bool qualify);
};

// One declaration of a module (a module may be declared more than once).
struct ModuleStruct {
  int startLine = 0;
  int endLine = 0;
  std::string name;
  int nameStartCol = 0;
  int nameEndCol = 0;
  std::map<std::string, ProStruct> vars;
  std::vector<FuncStruct> funcs;  // declaration order; a repeated name gives a second entry
  // By short name. A class keeps its address while its module record lives
  // and its entry is not erased; the class registry relies on that.
  std::map<std::string, ClassStruct> classes;
  std::map<std::string, ProStruct> consts;
  CodeFile* file = nullptr;  // the declaring document; null for a built-in module
  std::string doc;
  std::string example;

  // First function, in declaration order, whose range contains `line`.
  FuncStruct* GetLineFunc(int line);
  // First function, in declaration order, called `name`.
  FuncStruct* GetNameFunc(const std::string& name);
  // First class, in key order, whose range contains `line`.
  ClassStruct* GetLineCls(int line);
  ClassStruct* GetCls(const std::string& name);
  // The variable called `name`, else the constant called `name`.
  ProStruct* GetProperty(const std::string& name);

  // Completion (CompletionItems.cpp), for a list after «Module::»: the
  // variables and constants in key order, the functions in declaration
  // order, then the "new" entries of the creatable classes in key order.
  void AddToCompletion(std::vector<CompletionItem>& items, CodeFile* file);
  // The variables, constants and functions whose names pass `prefix` (null:
  // all of them); no classes.
  void AddToCompletion(std::vector<CompletionItem>& items, std::string* prefix);
};

// Whether `line` lies in the range of a record that has startLine and endLine.
template <class Record>
bool HoldsLine(const Record& r, int line) {
  return r.startLine <= line && line <= r.endLine;
}

// One parse error; the columns are byte columns on `line`.
struct ErrorStruct {
  int line = 0;
  int startCol = 0;
  int endCol = 0;
  std::string message;

  ErrorStruct() = default;
  ErrorStruct(int line, int startCol, int endCol, std::string message)
      : line(line), startCol(startCol), endCol(endCol), message(std::move(message)) {}
};

// One import statement: the line of the imported name and the name as written.
struct ImportStruct {
  int line = 0;
  std::string name;
};

// The dotted access path of an expression such as a.b().c, used only while
// that expression is read.
struct PathList {
  std::vector<std::string> names;  // source order
  std::vector<bool> isCall;        // parallel to names: the element was called
};
