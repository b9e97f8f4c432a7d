// Type facts of assignments, call arguments and returns: what the access path
// of a value says about the name it flows into. What can be resolved at once
// (known variables, the catalog's return types, properties of this
// document's classes) becomes a direct fact; the rest is a deferred fact that
// the type queries follow later.

#include "Compile.h"
#include "NormalClass.h"
#include "QualifiedName.h"
#include "UniqueNames.h"

namespace {

std::string CatalogReturnType(const std::string& key) {
  NormalClass* catalog = NormalClass::m_pThis;
  return catalog ? catalog->GetFuncReturnType(key) : std::string();
}

std::string CatalogReturnBaseType(const std::string& key) {
  NormalClass* catalog = NormalClass::m_pThis;
  return catalog ? catalog->GetFuncReturnBaseType(key) : std::string();
}

// An answer of the catalog shorter than two characters counts as none.
bool Usable(const std::string& answer) { return answer.size() >= 2; }

// The word that names the object whose method runs.
const char kThis[] = "this";

}  // namespace

std::vector<std::string> Compile::ReceiverClasses(const PathList& path) {
  size_t n = path.names.size();
  if (n < 2 || path.isCall[n - 2]) return {};
  ProStruct* receiver = GetCompileProperty(path.names[n - 2]);
  // A copy: the receiver may be the very variable whose classes grow.
  return receiver ? receiver->classNames : std::vector<std::string>();
}

const std::vector<std::string>* Compile::ScriptPropertyClasses(const std::string& className,
                                                               const std::string& property) {
  ClassStruct* cls = GetClass(className);
  if (!cls) return nullptr;
  ProStruct* pro = cls->GetProperty(property);
  if (!pro || pro->classNames.empty()) return nullptr;
  return &pro->classNames;
}

COMPILE_STATE Compile::ReadUnknownAssign(PathList* path) {
  ProStruct* x = m_curPro;
  if (!x || !path || path->names.empty()) return CS_NEXT;
  size_t n = path->names.size();
  const std::string& last = path->names[n - 1];
  bool lastCalled = path->isCall[n - 1];

  if (n >= 2) {
    for (const std::string& c : ReceiverClasses(*path)) {
      if (!lastCalled) {
        const std::vector<std::string>* classes = ScriptPropertyClasses(c, last);
        if (!classes) continue;
        std::vector<std::string> copy = *classes;
        for (const std::string& name : copy) x->AddClassName(name);
        {
          std::vector<std::string> types = x->classNames;
          AddProAssignType(x, types, false);
        }
      } else {
        std::string key = c + "." + last;
        std::string type = CatalogReturnType(key);
        if (Usable(type)) {
          x->AddClassName(type);
          {
            std::vector<std::string> types = x->classNames;
            AddProAssignType(x, types, false);
          }
        } else {
          std::string base = CatalogReturnBaseType(key);
          if (!base.empty()) {
            x->baseTypes.push_back(base);
            std::vector<std::string> types{base};
            AddProAssignType(x, types, true);
          }
        }
      }
    }
    if (x->classNames.empty() && x->baseTypes.empty())
      AddProAssignInfo(x, last, "", lastCalled, "", -1);
    return CS_NEXT;
  }

  const std::string& word = last;
  std::string qualifier, shortName;
  bool qualified = SplitQualified(word, &qualifier, &shortName);
  if (lastCalled) {
    std::string type = CatalogReturnType(word);
    if (Usable(type)) {
      x->AddClassName(type);
      {
        std::vector<std::string> types = x->classNames;
        AddProAssignType(x, types, false);
      }
    } else if (qualified) {
      AddProAssignInfo(x, shortName, qualifier, true, "", -1);
    } else {
      AddProAssignInfo(x, word, "", true, "", -1);
    }
    return CS_NEXT;
  }
  if (CheckNum(word.c_str()) != 0) return CS_NEXT;

  ProStruct* v = GetCompileProperty(word);
  if (v && !v->classNames.empty()) {
    std::vector<std::string> copy = v->classNames;
    for (const std::string& name : copy) x->AddClassName(name);
    {
      std::vector<std::string> types = x->classNames;
      AddProAssignType(x, types, false);
    }
  } else if (!v && qualified) {
    AddProAssignInfo(x, shortName, qualifier, false, "", -1);
  } else {
    int index = m_curFunc ? m_curFunc->IsParm(word) : -1;
    if (index >= 0)
      AddProAssignInfo(x, word, "", false, m_curFunc->name, index);
    else
      AddProAssignInfo(x, word, "", false, "", -1);
  }
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadUnknownCallFunc(PathList* path, FUNC_CALL_PARM& arg) {
  if (!path || path->names.empty()) return CS_NEXT;
  size_t n = path->names.size();
  const std::string& last = path->names[n - 1];
  bool lastCalled = path->isCall[n - 1];

  if (n >= 2) {
    for (const std::string& c : ReceiverClasses(*path)) {
      if (lastCalled) {
        arg.classTypes.push_back(CatalogReturnType(c + "." + last));
      } else if (const std::vector<std::string>* classes = ScriptPropertyClasses(c, last)) {
        arg.classTypes = *classes;
      }
    }
    arg.argName = last;
    if (arg.classTypes.empty()) {
      arg.argIsFunc = lastCalled;
    } else {
      arg.inClass = m_curClass != nullptr;
      arg.argModule = m_curModule ? m_curModule->name : std::string();
    }
    return CS_NEXT;
  }

  const std::string& word = last;
  int literal = CheckNum(word.c_str());
  if (literal != 0) {
    switch (literal) {
      case 6:
      case 7:
        arg.baseTypes.push_back("bool");
        break;
      case 8:
        arg.baseTypes.push_back("null");
        break;
      case 5:
        arg.baseTypes.push_back("float");
        break;
      default:
        arg.baseTypes.push_back("int");
        break;
    }
    return CS_NEXT;
  }
  if (lastCalled) {
    arg.argName = word;
    arg.argIsFunc = true;
    std::string type = CatalogReturnType(word);
    arg.classTypes.push_back(Usable(type) ? type : word);
    return CS_NEXT;
  }
  ProStruct* v = GetCompileProperty(word);
  if (v && !v->classNames.empty()) {
    arg.argName = word;
    arg.classTypes = v->classNames;
  } else if (v && !v->baseTypes.empty()) {
    arg.argName = word;
    arg.baseTypes = v->baseTypes;
  } else {
    std::string shortName;
    int index = m_curFunc ? m_curFunc->IsParm(word) : -1;
    if (!v && SplitQualified(word, nullptr, &shortName)) {
      arg.argName = shortName;
    } else if (index >= 0) {
      arg.argName = word;
      arg.parmFuncName = m_curFunc->name;
      arg.parmIndex = index;
    } else {
      arg.argName = word;
    }
  }
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadReturn() {
  FuncStruct* f = m_curFunc;
  // The function may return objects of `classes` (a copy: the list may be
  // the function's own, which recording them changes).
  auto returns = [&](std::vector<std::string> classes) {
    f->AddReturnType(classes);
    AddFuncReturnType(f, classes, false);
  };
  COMPILE_STATE t = ReadCommandNoNotes();
  GiveBackToken();

  // A literal: its base type; the rest of the statement is not looked at.
  const char* literalType = nullptr;
  if (t == CS_STRING) {
    literalType = "string";
  } else if (t == CS_CHAR) {
    literalType = "int";
  } else if (t == CS_WORD) {
    switch (CheckNum()) {
      case 0:
        break;
      case 6:
      case 7:
        literalType = "bool";
        break;
      case 8:
        literalType = "null";
        break;
      case 5:
        literalType = "float";
        break;
      default:
        literalType = IsLongLiteral() ? "long" : "int";
        break;
    }
  }
  if (literalType) {
    if (f) {
      f->AddReturnBaseType(literalType);
      std::vector<std::string> types{literalType};
      AddFuncReturnType(f, types, true);
    }
    return SkipReturnRest();
  }

  if (t == CS_LEFT_BRACE || t == CS_LEFT_BRACKET || t == CS_NEW) {
    ProStruct value;
    COMPILE_STATE r;
    {
      CurProScope scope(*this, &value);
      r = ReadRight(CS_NONE, CS_SEMICOLON, nullptr, nullptr, true);
    }
    if (r == CS_ERROR) return CS_ERROR;
    if (f && !value.classNames.empty()) returns(value.classNames);
    COMPILE_STATE s = ReadCommandNoNotes();
    if (s == CS_SEMICOLON) return CS_SEMICOLON;
    // The "}" that closes the body is not the return's to take.
    if (s == CS_RIGHT_BRACE) GiveBackToken();
    AddShiftedError("missing ';'");
    return CS_ERROR;
  }

  if (t != CS_WORD) return SkipReturnRest();

  PathList& path = m_valuePath;
  path.names.clear();
  path.isCall.clear();
  COMPILE_STATE r = ReadRight(CS_NONE, CS_SEMICOLON, &path, nullptr, true);
  if (r == CS_ERROR || !f || path.names.empty()) return r;
  size_t n = path.names.size();
  const std::string& last = path.names[n - 1];
  bool lastCalled = path.isCall[n - 1];

  if (n >= 2) {
    for (const std::string& c : ReceiverClasses(path)) {
      if (lastCalled) {
        std::string type = CatalogReturnType(c + "." + last);
        if (Usable(type)) returns({type});
      } else if (const std::vector<std::string>* classes = ScriptPropertyClasses(c, last)) {
        returns(*classes);
      }
    }
    if (f->returnClasses.empty()) AddFuncReturnInfo(f->name, last, lastCalled, "", -1);
    return r;
  }

  const std::string& word = last;
  if (lastCalled) {
    std::string type = CatalogReturnType(word);
    if (!type.empty()) returns({type});
  } else {
    ProStruct* v = GetCompileProperty(word);
    std::string shortName;
    if (m_curClass && word == kThis) {
      // A method that gives back its own object returns its class.
      returns({m_curClass->name});
    } else if (v && !v->classNames.empty()) {
      returns(v->classNames);
    } else if (SplitQualified(word, nullptr, &shortName)) {
      AddFuncReturnInfo(f->name, shortName, false, "", -1);
    } else {
      int index = f->IsParm(word);
      if (index >= 0)
        AddFuncReturnInfo(f->name, word, false, f->name, index);
      else
        AddFuncReturnInfo(f->name, word, false, "", -1);
    }
  }
  if (f->returnClasses.empty()) AddFuncReturnInfo(f->name, word, lastCalled, "", -1);
  return r;
}

void Compile::QualifyModuleResults(ModuleStruct& module) {
  const std::string prefix = module.name + "::";
  // In place, each name once, in the order first given.
  auto qualify = [&](std::vector<std::string>& names) {
    std::vector<std::string> out;
    {
      UniqueNames unique(out);
      for (const std::string& name : names)
        unique.Append(GetClass(prefix + name) ? prefix + name : name);
    }
    names.swap(out);
  };
  // The facts the type queries read, kept by bare name: those of the
  // module's own group.
  auto qualifyFacts = [&](const std::string& funcName) {
    auto it = m_funcReturnTypes.find(funcName);
    if (it == m_funcReturnTypes.end()) return;
    for (FUNC_RETURN_TYPE& group : it->second)
      if (group.moduleName == module.name) qualify(group.classTypes);
  };
  auto qualifyMethods = [&](ClassStruct& cls) {
    for (FuncStruct& method : cls.methods) qualify(method.returnClasses);
  };
  // The module's own records and the copies the document's tables keep.
  for (FuncStruct& func : module.funcs) {
    qualify(func.returnClasses);
    if (FuncStruct* copy = GetGlobeFunc(prefix + func.name)) qualify(copy->returnClasses);
    qualifyFacts(func.name);
  }
  for (auto& entry : module.classes) {
    qualifyMethods(entry.second);
    if (ClassStruct* copy = GetClass(prefix + entry.first)) qualifyMethods(*copy);
    for (const FuncStruct& method : entry.second.methods) qualifyFacts(method.name);
  }
}

// Skips the rest of a return statement. A "}" that the skip runs into closes
// the enclosing body: it is given back so that the body ends there.
COMPILE_STATE Compile::SkipReturnRest() {
  COMPILE_STATE r = ReadNextExpres(CS_NONE);
  if (r == CS_RIGHT_BRACE) GiveBackToken();
  return r;
}
