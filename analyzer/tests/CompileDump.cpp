/*
 * Turns the state a Compile holds after a parse into text that tests compare with expected
 * strings. Small helpers append one optional field or list to a line, and the record printers
 * build on them and nest: a module prints its classes, a class its methods, a function its locals.
 * DumpCompile joins the sections, and the parse helpers run Init on a fresh Compile first.
 * DumpTokens skips Init and steps the token reader itself. The printers take the Compile as const,
 * so a dump leaves it unchanged. Expected strings depend on field order, separators and blanks, so
 * a change to any of these alters them.
 */
#include "CompileDump.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// Indexed by the numeric value of the code, so order matters: a missing or extra entry shifts the
// names after it. A nullptr holds the place of a number without a name, as at 16, 17 and 81, and
// StateName then prints the number. A lost comma would join two neighbouring literals into one
// entry without a compile error.
const char* const kStateNames[] = {
    "NONE",
    "END",
    "IMPORT",
    "FUNCTION",
    "NOTE",
    "MUL_NOTE",
    "VAR",
    "CONST",
    "CLASS",
    "CHAR",
    "STRING",
    "ERROR",
    "WORD",
    "NEXT",
    "DOT",
    "ASSIGN",
    nullptr,
    nullptr,
    "SEMICOLON",
    "ADD",
    "SUB",
    "MUL",
    "DIV",
    "MOD",
    "PRINT",
    "LEFT_PAREN",
    "RIGHT_PAREN",
    "LEFT_BRACE",
    "RIGHT_BRACE",
    "LEFT_BRACKET",
    "RIGHT_BRACKET",
    "SWITCH",
    "CASE",
    "DEFAULT",
    "IF",
    "ELSE",
    "GREATER",
    "LESS",
    "GREATER_EQUAL",
    "LESS_EQUAL",
    "EQUAL",
    "NOT_EQUAL",
    "NOT",
    "AND",
    "OR",
    "BIT_AND",
    "BIT_OR",
    "BIT_XOR",
    "BIT_NOT",
    "SHIFT_LEFT",
    "SHIFT_RIGHT",
    "COMMA",
    "COLON",
    "WHILE",
    "DO",
    "FOR",
    "BREAK",
    "CONTINUE",
    "FOREACH",
    "FOREACH_REVERSE",
    "FOREACH_DEL",
    "RETURN",
    "INCREMENT",
    "DECREMENT",
    "ADD_ASSIGN",
    "SUB_ASSIGN",
    "MUL_ASSIGN",
    "DIV_ASSIGN",
    "MOD_ASSIGN",
    "SHIFT_LEFT_ASSIGN",
    "SHIFT_RIGHT_ASSIGN",
    "BIT_OR_ASSIGN",
    "BIT_AND_ASSIGN",
    "BIT_XOR_ASSIGN",
    "NEW",
    "TRY",
    "CATCH",
    "FINALLY",
    "EXTENDS",
    "SUPER",
    "VIRTUAL",
    nullptr,
    "JIT",
    "LOGGER",
    "MODULE",
    "PUBLIC",
    "PRIVATE",
    "PROTECTED",
    "NEW_LINE",
    "MUL_NOTE_LINE",
    "QUESTION",
};

std::string AccessName(int access) {
  if (access == CS_PUBLIC) return "public";
  if (access == CS_PRIVATE) return "private";
  if (access == CS_PROTECTED) return "protected";
  return std::to_string(access);
}

// The three lists run in parallel, one entry per place the name was recorded. The longest sets the
// count and a shorter one yields "?", so lists out of step show in the dump instead of being read
// past their end: lines {1, 5} with startCols {4} and endCols {9} give "@1:4-9,5:?-?". Three empty
// lists give an empty text.
std::string Positions(const ProStruct& p) {
  std::string out;
  size_t n = p.lines.size();
  if (p.startCols.size() > n) n = p.startCols.size();
  if (p.endCols.size() > n) n = p.endCols.size();
  for (size_t i = 0; i < n; ++i) {
    auto at = [i](const std::vector<int>& v) {
      return i < v.size() ? std::to_string(v[i]) : std::string("?");
    };
    out += (i ? "," : "@");
    out += at(p.lines) + ":" + at(p.startCols) + "-" + at(p.endCols);
  }
  return out;
}

// Brings its own leading blank, so callers append fields in a row without tracking separators. The
// value goes in unquoted, which suits names; text that may hold blanks or line feeds goes through
// QuotedField, or it would break the one line per record.
void Field(std::string& out, const char* name, const std::string& value) {
  if (!value.empty()) out += std::string(" ") + name + "=" + value;
}

void QuotedField(std::string& out, const char* name, const std::string& value) {
  if (!value.empty()) out += std::string(" ") + name + "=" + Quote(value);
}

// Only a list without entries is left out. A list holding one empty name still prints, as [""].
void ListField(std::string& out, const char* name, const std::vector<std::string>& list) {
  if (!list.empty()) out += std::string(" ") + name + "=" + NameList(list);
}

}  // namespace

std::string StateName(int code) {
  // The range test has to come before the lookup, and the null test before the return: building a
  // std::string from a null pointer is undefined.
  if (code >= 0 && code < static_cast<int>(sizeof kStateNames / sizeof kStateNames[0]) &&
      kStateNames[code])
    return kStateNames[code];
  return std::to_string(code);
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  // Reading bytes as unsigned keeps those from 0x80 up out of the control range. With a signed
  // char they would be negative, pass the "< 0x20" test and be escaped, while now UTF-8 text goes
  // through unchanged.
  for (unsigned char ch : text) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (ch < 0x20 || ch == 0x7f) {
          // The longest result is four characters and the terminator, as in \x7f, so eight bytes
          // are enough.
          char buf[8];
          snprintf(buf, sizeof buf, "\\x%02x", ch);
          out += buf;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out + "\"";
}

std::string NameList(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += names[i].empty() ? std::string("\"\"") : names[i];
  }
  return out + "]";
}

std::string DumpTokens(const std::string& text) {
  Compile c(nullptr);
  c.BeginText(text.data(), text.size());
  std::string out;
  std::string notes;
  // The bound makes a reader that never reaches CS_END produce a long, wrong dump instead of
  // hanging the test run. Normally the loop leaves at the break, after the END token has had its
  // own line.
  for (int guard = 0; guard < 100000; ++guard) {
    COMPILE_STATE st = c.ReadCommandNoNotes();
    out += StateName(st) + " " + Quote(c.TokenText()) + " " + std::to_string(c.m_tokenLine) + ":" +
           std::to_string(c.m_tokenColumn) + "-";
    // The end line is written only when the token ended on another line than it began, so a token
    // within one line keeps the short form 0:2-5.
    if (c.m_line != c.m_tokenLine) out += std::to_string(c.m_line) + ":";
    out += std::to_string(c.m_column);
    // Notes are compared with those of the token before, so text that stays in m_notes over
    // several tokens is printed once. When they are emptied, the change shows as notes="".
    if (c.m_notes != notes) {
      notes = c.m_notes;
      out += " notes=" + Quote(notes);
    }
    out += "\n";
    if (st == CS_END) break;
  }
  return out;
}

std::string DumpErrors(const Compile& c) {
  std::string out;
  for (const ErrorStruct& e : c.m_errors)
    out += "error " + std::to_string(e.line) + ":" + std::to_string(e.startCol) + "-" +
           std::to_string(e.endCol) + " " + Quote(e.message) + "\n";
  return out;
}

std::string DumpImports(const Compile& c) {
  std::string out;
  for (const ImportStruct& i : c.m_imports)
    out += "import " + std::to_string(i.line) + " " + Quote(i.name) + "\n";
  return out;
}

// Prints p.name and takes no table key, so a record stored under a key unlike its name does not
// show that here, as it does for functions and classes.
std::string DumpPro(const std::string& kind, const ProStruct& p, const std::string& indent) {
  std::string out = indent + kind + " " + p.name + " " + Positions(p);
  // Here the false value is the one that is marked; a declared variable gets no word.
  if (!p.isDeclared) out += " undeclared";
  if (p.isConst) out += " const";
  // Any access other than these two is left out, whereas DumpFunc prints whatever is not public,
  // as a number if it has no name.
  if (p.access == CS_PRIVATE || p.access == CS_PROTECTED) out += " access=" + AccessName(p.access);
  Field(out, "module", p.moduleName);
  QuotedField(out, "value", p.constValue);
  ListField(out, "classes", p.classNames);
  ListField(out, "base", p.baseTypes);
  QuotedField(out, "doc", p.doc);
  return out + "\n";
}

std::string DumpFunc(const std::string& kind, const std::string& key, const FuncStruct& f,
                     const std::string& indent) {
  std::string out = indent + kind + " " + key;
  // The name appears only when it differs from the key. Methods and module functions are lists and
  // pass their own name as key, so this can show only for m_globeFuncs.
  if (key != f.name) out += " name=" + f.name;
  // startLine is used twice: as the first line of the body's range and as the line of the name's
  // columns.
  out += " lines=" + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " @" +
         std::to_string(f.startLine) + ":" + std::to_string(f.nameStartCol) + "-" +
         std::to_string(f.nameEndCol);
  out += " parms=" + NameList(f.parms);
  if (f.access != CS_PUBLIC) out += " access=" + AccessName(f.access);
  Field(out, "module", f.moduleName);
  Field(out, "class", f.className);
  ListField(out, "returns", f.returnClasses);
  ListField(out, "returnBase", f.returnBaseTypes);
  QuotedField(out, "doc", f.doc);
  QuotedField(out, "example", f.example);
  out += "\n";
  for (const auto& l : f.locals) out += DumpPro("local", l.second, indent + "  ");
  return out;
}

std::string DumpClass(const std::string& key, const ClassStruct& cls, const std::string& indent) {
  std::string out = indent + "class " + key;
  // A class stored as "M::Node" prints name=Node, while the same class inside its module, under
  // the key "Node", prints no name.
  if (key != cls.name) out += " name=" + cls.name;
  out += " lines=" + std::to_string(cls.startLine) + "-" + std::to_string(cls.endLine) + " @" +
         std::to_string(cls.startLine) + ":" + std::to_string(cls.nameStartCol) + "-" +
         std::to_string(cls.nameEndCol);
  Field(out, "module", cls.moduleName);
  Field(out, "extends", cls.baseName);
  if (!cls.canNew) out += " noNew";
  // Written out here because NameList does not quote its entries, and documentation may hold
  // blanks, commas and line feeds.
  if (!cls.ctorDocs.empty()) {
    out += " ctorDocs=[";
    for (size_t i = 0; i < cls.ctorDocs.size(); ++i)
      out += (i ? ", " : "") + Quote(cls.ctorDocs[i]);
    out += "]";
  }
  if (!cls.ctorExamples.empty()) {
    out += " ctorExamples=[";
    for (size_t i = 0; i < cls.ctorExamples.size(); ++i)
      out += (i ? ", " : "") + Quote(cls.ctorExamples[i]);
    out += "]";
  }
  ListField(out, "imports", cls.imports);
  out += "\n";
  for (const auto& p : cls.properties) out += DumpPro("property", p.second, indent + "  ");
  for (const FuncStruct& m : cls.methods) out += DumpFunc("method", m.name, m, indent + "  ");
  return out;
}

// The index tells apart modules that share a name: m_modules keeps a list per name, and the second
// "M" prints as M#1.
std::string DumpModule(const ModuleStruct& m, size_t index, const std::string& indent) {
  std::string out = indent + "module " + m.name + "#" + std::to_string(index) +
                    " lines=" + std::to_string(m.startLine) + "-" + std::to_string(m.endLine) +
                    " @" + std::to_string(m.startLine) + ":" + std::to_string(m.nameStartCol) +
                    "-" + std::to_string(m.nameEndCol);
  QuotedField(out, "doc", m.doc);
  QuotedField(out, "example", m.example);
  out += "\n";
  const std::string inner = indent + "  ";
  for (const auto& v : m.vars) out += DumpPro("var", v.second, inner);
  for (const auto& k : m.consts) out += DumpPro("const", k.second, inner);
  for (const FuncStruct& f : m.funcs) out += DumpFunc("func", f.name, f, inner);
  for (const auto& cls : m.classes) out += DumpClass(cls.first, cls.second, inner);
  return out;
}

std::string DumpSymbols(const Compile& c) {
  std::string out;
  for (const auto& v : c.m_globeVars) out += DumpPro("var", v.second, "");
  for (const auto& k : c.m_globeConsts) out += DumpPro("const", k.second, "");
  for (const auto& f : c.m_globeFuncs) out += DumpFunc("func", f.first, f.second, "");
  for (const auto& cls : c.m_classes) out += DumpClass(cls.first, cls.second, "");
  for (const auto& list : c.m_modules)
    for (size_t i = 0; i < list.second.size(); ++i) out += DumpModule(list.second[i], i, "");
  return out;
}

namespace {

std::string DumpTypeGroup(const char* table, const std::string& key,
                          const Compile::FUNC_RETURN_TYPE& g) {
  std::string out = std::string(table) + " " + key;
  if (g.inClass) out += " inClass";
  Field(out, "module", g.moduleName);
  Field(out, "qualifier", g.qualifier);
  ListField(out, "classes", g.classTypes);
  ListField(out, "base", g.baseTypes);
  return out + "\n";
}

std::string DumpAssignInfo(const char* table, const std::string& key,
                           const Compile::PRO_ASSIGN_INFO& i) {
  std::string out = std::string(table) + " " + key + " <- " + i.sourceName;
  if (i.sourceIsFunc) out += "()";
  // The test is against -1, not 0, because 0 is the first parameter: parmFuncName "add" with index
  // 0 gives parm=add#0.
  if (!i.parmFuncName.empty() || i.parmIndex != -1)
    out += " parm=" + i.parmFuncName + "#" + std::to_string(i.parmIndex);
  QuotedField(out, "spare", i.spare);
  Field(out, "target", i.targetModule);
  Field(out, "context", i.context);
  return out + "\n";
}

std::string DumpArg(const Compile::FUNC_CALL_PARM& a) {
  // An argument without a name prints "_", so it keeps its place and the later ones can still be
  // counted.
  std::string out = a.argName.empty() ? std::string("_") : a.argName;
  if (a.argIsFunc) out += "()";
  ListField(out, "classes", a.classTypes);
  ListField(out, "base", a.baseTypes);
  if (a.inClass) out += " inClass";
  Field(out, "module", a.argModule);
  if (!a.parmFuncName.empty() || a.parmIndex != -1)
    out += " parm=" + a.parmFuncName + "#" + std::to_string(a.parmIndex);
  return out;
}

}  // namespace

std::string DumpFacts(const Compile& c) {
  std::string out;
  for (const auto& e : c.m_funcReturnTypes)
    for (const auto& g : e.second) out += DumpTypeGroup("returnType", e.first, g);
  for (const auto& e : c.m_proTypes)
    for (const auto& g : e.second) out += DumpTypeGroup("proType", e.first, g);
  for (const auto& e : c.m_funcReturnInfos)
    for (const auto& i : e.second) out += DumpAssignInfo("returnInfo", e.first, i);
  for (const auto& e : c.m_proAssignInfos)
    for (const auto& i : e.second) out += DumpAssignInfo("assignInfo", e.first, i);
  return out + DumpCalls(c);
}

std::string DumpCalls(const Compile& c) {
  std::string out;
  for (const auto& e : c.m_funcCallParms) {
    for (const auto& call : e.second) {
      out += "call " + e.first + "(";
      // Arguments are parted by " | " because the lists inside them already use ", ".
      for (size_t i = 0; i < call.args.size(); ++i) out += (i ? " | " : "") + DumpArg(call.args[i]);
      out += ")\n";
    }
  }
  return out;
}

std::string DumpCompile(const Compile& c) {
  return DumpImports(c) + DumpSymbols(c) + DumpErrors(c) + DumpFacts(c);
}

std::string ParseExactAndDump(const std::string& text) {
  // The copy carries no terminator, so the parser has to rely on the length passed to Init. buf is
  // declared before c and is therefore released after it, so the pointers c holds into the text
  // stay valid for its whole life.
  std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
  text.copy(buf.get(), text.size());
  Compile c(nullptr);
  c.Init(buf.get(), text.size());
  return DumpCompile(c);
}

// Parses the string's own storage, where a zero byte follows the text; reading that one byte goes
// unnoticed here, unlike in ParseExactAndDump.
std::string ParseAndDump(const std::string& text) {
  Compile c(nullptr);
  c.Init(text.data(), text.size());
  return DumpCompile(c);
}
