// catalog-dump: prints the whole built-in catalog as one JSON object, so that
// its content can be read and checked without an editor.
//
// The registries are built as ovls builds them: the class registry first,
// then the module registry, whose builders point some class keys at their
// own module classes. The records that the class registry alone made under
// such keys are printed apart, as "preliminary", before the modules replace
// them. Run without arguments; only the JSON goes to standard output.

#include <cstdio>
#include <string>
#include <vector>

#include "Json.h"
#include "NormalClass.h"
#include "NormalModule.h"

namespace {

void AddTexts(JsonObject* parent, const char* key, const std::vector<std::string>& texts) {
  JsonObject* list = parent->AddArray(key);
  for (const std::string& text : texts) list->PushString(text);
}

void WriteFunc(JsonObject* out, const FuncStruct& func) {
  out->AddString("name", func.name);
  AddTexts(out, "parms", func.parms);
  out->AddString("doc", func.doc);
  out->AddString("example", func.example);
  AddTexts(out, "returnBaseTypes", func.returnBaseTypes);
  AddTexts(out, "returnClasses", func.returnClasses);
}

void WriteClass(JsonObject* out, const ClassStruct& cls) {
  out->AddString("name", cls.name);
  out->AddString("moduleName", cls.moduleName);
  out->AddBool("canNew", cls.canNew);
  AddTexts(out, "imports", cls.imports);
  JsonObject* forms = out->AddArray("ctorParms");
  for (const std::vector<std::string>& parms : cls.ctorParms) {
    JsonObject* form = forms->PushArray();
    for (const std::string& parm : parms) form->PushString(parm);
  }
  AddTexts(out, "ctorDocs", cls.ctorDocs);
  AddTexts(out, "ctorExamples", cls.ctorExamples);
  JsonObject* methods = out->AddArray("methods");
  for (const FuncStruct& method : cls.methods) WriteFunc(methods->PushObject(), method);
}

void WriteModule(JsonObject* out, const ModuleStruct& module) {
  out->AddString("doc", module.doc);
  out->AddString("example", module.example);
  JsonObject* funcs = out->AddArray("funcs");
  for (const FuncStruct& func : module.funcs) WriteFunc(funcs->PushObject(), func);
  JsonObject* classes = out->AddObject("classes");
  for (const auto& entry : module.classes)
    WriteClass(classes->AddObject(entry.first), entry.second);
}

void WriteTypeTable(JsonObject* out, const std::map<std::string, std::string>& table) {
  for (const auto& row : table) out->AddString(row.first, row.second);
}

// The entries of a module class ("module::Class") as the class registry made them.
void WritePreliminary(JsonObject* out, const NormalClass& classes) {
  for (const auto& entry : classes.m_classes)
    if (entry.first.find("::") != std::string::npos && entry.second)
      WriteClass(out->AddObject(entry.first), *entry.second);
}

}  // namespace

int main() {
  JsonRoot root = Json::CreateEmptyJson();
  JsonObject* out = root.m_pRoot;

  NormalClass classes;
  WritePreliminary(out->AddObject("preliminary"), classes);
  NormalModule modules;

  JsonObject* classesOut = out->AddObject("classes");
  for (const auto& entry : classes.m_classes)
    if (entry.second) WriteClass(classesOut->AddObject(entry.first), *entry.second);

  JsonObject* modulesOut = out->AddObject("modules");
  for (const auto& entry : modules.m_modules)
    if (entry.second) WriteModule(modulesOut->AddObject(entry.first), *entry.second);

  JsonObject* globals = out->AddObject("globals");
  for (const auto& entry : modules.m_globeFuncs)
    WriteFunc(globals->AddObject(entry.first), entry.second);

  WriteTypeTable(out->AddObject("returnType"), classes.m_funcReturnType);
  WriteTypeTable(out->AddObject("returnBaseType"), classes.m_funcReturnBaseType);
  JsonObject* callbacks = out->AddObject("callbackParms");
  for (const auto& row : classes.m_classFuncParmType)
    AddTexts(callbacks, row.first.c_str(), row.second.parmTypes);

  const std::string text = Json::CreateString(root);
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fputc('\n', stdout) == EOF ||
      fflush(stdout) != 0) {
    fprintf(stderr, "catalog-dump: could not write the catalog to standard output\n");
    return 1;
  }
  return 0;
}
