#include "HoverCard.h"

#include <algorithm>
#include <cstring>

#include "QualifiedName.h"
#include "UniqueNames.h"
#include "VariableTypes.h"

namespace {

const char kFence[] = "```";

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Appends each non-empty name of `from` that `to` does not hold yet.
void AppendNew(UniqueNames& to, const std::vector<std::string>& from) {
  for (const std::string& name : from)
    if (!name.empty()) to.Append(name);
}

void DropEmpty(std::vector<std::string>& names) {
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  // A method's return types may name thousands of classes: the text is
  // sized once and the pieces copied into it.
  if (parts.empty()) return std::string();
  const size_t separatorSize = strlen(separator);
  size_t size = separatorSize * (parts.size() - 1);
  for (const std::string& part : parts) size += part.size();
  std::string out(size, '\0');
  char* at = &out[0];
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) {
      memcpy(at, separator, separatorSize);
      at += separatorSize;
    }
    memcpy(at, parts[i].data(), parts[i].size());
    at += parts[i].size();
  }
  return out;
}

// The frame every card has; the pieces are joined without separators.
void Write(Hover& hover, const char* scope, const std::string& signature, const std::string& doc,
           const std::string& example) {
  std::string card =
      std::string("@") + scope + "\n\n" + kFence + "orvane\n" + signature + "\n" + kFence;
  if (!doc.empty()) card += std::string("\n\n") + kFence + "\n" + doc + "\n" + kFence;
  if (!example.empty()) card += std::string("\n\n") + kFence + "\n" + example + "\n" + kFence;
  hover.contents.kind = "markdown";
  hover.contents.value = card;
}

}  // namespace

std::string MergeBaseTypes(const std::vector<std::string>& types) {
  const bool hasLong = Contains(types, "long");
  std::vector<std::string> kept;
  UniqueNames unique(kept);
  for (const std::string& type : types)
    if (!type.empty() && !(hasLong && type == "int")) unique.Append(type);
  return Join(kept, " | ");
}

namespace HoverCard {

bool Module(const ModuleStruct& module, Hover& hover) {
  Write(hover, "global", "module " + module.name, module.doc, module.example);
  return true;
}

bool Class(const ClassStruct& cls, Hover& hover) {
  std::string signature = "class ";
  if (!cls.moduleName.empty()) signature += cls.moduleName + "::";
  signature += cls.name;
  if (!cls.baseName.empty()) signature += " extends " + cls.baseName;
  Write(hover, cls.moduleName.empty() ? "global" : "member", signature,
        cls.ctorDocs.empty() ? "" : cls.ctorDocs[0],
        cls.ctorExamples.empty() ? "" : cls.ctorExamples[0]);
  return true;
}

bool Function(const FuncStruct& func, const std::string& prefix, IWorkSpaceQuery& types,
              Hover& hover) {
  std::string owner;
  if (!prefix.empty()) {
    owner = func.className.empty() ? prefix : prefix + "::" + func.className + ".";
  } else if (!func.moduleName.empty()) {
    owner = func.moduleName + "::";
    if (!func.className.empty()) owner += func.className + ".";
  } else if (!func.className.empty()) {
    owner = func.className + ".";
  }

  // The recorded return types first, each once and none empty, then those
  // inferred now: the query appends only names its lists do not hold yet,
  // each once (thousands for a method declared in every document), so that
  // they need no second check here; an empty name it gives is dropped.
  std::vector<std::string> bases, classes;
  {
    UniqueNames uniqueBases(bases), uniqueClasses(classes);
    AppendNew(uniqueBases, func.returnBaseTypes);
    AppendNew(uniqueClasses, func.returnClasses);
  }
  // A module's function is asked for with its module, so that another
  // module's function of that name adds nothing.
  std::string name = func.className.empty() ? JoinQualified(func.moduleName, func.name) : func.name;
  types.ClearTypeFindSet();
  types.FindFuncReturnType(name, classes, &bases);
  DropEmpty(bases);
  DropEmpty(classes);
  std::string baseText = MergeBaseTypes(bases);
  std::string classText = Join(classes, " | ");
  std::string typeText =
      !baseText.empty() && !classText.empty() ? baseText + " | " + classText : baseText + classText;

  std::string signature = "function " + owner + func.name + "(" + Join(func.parms, ", ") + ")";
  if (!typeText.empty()) signature += ": " + typeText;
  Write(hover, owner.empty() ? "global" : "member", signature, func.doc, func.example);
  return true;
}

bool Variable(const ProStruct& pro, const Owner& owner, IWorkSpaceQuery& types, Hover& hover) {
  const VariableTypes found = TypesOfVariable(pro, owner.func, types);

  std::string prefix;
  if (!owner.local) {
    if (!owner.moduleName.empty()) prefix = owner.moduleName + "::";
    if (!owner.className.empty()) prefix += owner.className + ".";
  }
  const char* scope = owner.local ? "local" : prefix.empty() ? "global" : "member";

  std::string typeText;
  if (!found.baseTypes.empty())
    typeText = MergeBaseTypes(found.baseTypes);
  else if (!found.classNames.empty())
    typeText = found.classNames[0];
  if (owner.module && owner.module->GetCls(typeText))
    typeText = JoinQualified(owner.module->name, typeText);

  std::string signature = (pro.isConst ? "const " : "var ") + prefix + pro.name;
  if (pro.isConst && !pro.constValue.empty()) signature += " = " + pro.constValue;
  if (!typeText.empty()) signature += ": " + typeText;
  // A constant's documentation stands in its code block, under the declaration.
  if (pro.isConst) {
    if (!pro.doc.empty()) signature += "\n" + pro.doc;
    Write(hover, scope, signature, "", "");
  } else {
    Write(hover, scope, signature, pro.doc, "");
  }
  return true;
}

}  // namespace HoverCard
