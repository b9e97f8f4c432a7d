// The dump tool: its output is one JSON object of a fixed shape, and every
// record in it is the record the registries hold, field by field.

#include "CatalogDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NormalClass.h"
#include "NormalModule.h"

namespace {

using Texts = std::vector<std::string>;

// A missing member, or one whose AsString gives null, becomes a marker such as "<no text doc>".
// The failure message then names the key, and an absent text cannot pass for an empty one.
std::string TextOf(JsonObject* object, const char* key) {
  JsonObject* value = Member(object, key);
  const char* text = value ? value->AsString() : nullptr;
  return text ? text : "<no text " + std::string(key) + ">";
}

void ExpectFunc(JsonObject* json, const FuncStruct& func, const std::string& where) {
  SCOPED_TRACE(where);
  // The whole key list is compared, so an extra member fails just as a missing one does.
  EXPECT_EQ(MemberKeys(json),
            (Texts{"doc", "example", "name", "parms", "returnBaseTypes", "returnClasses"}));
  EXPECT_EQ(TextOf(json, "name"), func.name);
  // JsonTexts gives an empty list for a missing member too. For a function without parameters it
  // is therefore the key check above, not this line, that shows "parms" to be present.
  EXPECT_EQ(JsonTexts(Member(json, "parms")), func.parms);
  EXPECT_EQ(TextOf(json, "doc"), func.doc);
  EXPECT_EQ(TextOf(json, "example"), func.example);
  EXPECT_EQ(JsonTexts(Member(json, "returnBaseTypes")), func.returnBaseTypes);
  EXPECT_EQ(JsonTexts(Member(json, "returnClasses")), func.returnClasses);
}

// Compares one printed class with its record and goes down into its methods through ExpectFunc. A
// failed ASSERT leaves only this helper; the calling test goes on to its next class, and the trace
// tells which one failed.
void ExpectClass(JsonObject* json, const ClassStruct& cls, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(MemberKeys(json), (Texts{"canNew", "ctorDocs", "ctorExamples", "ctorParms", "imports",
                                     "methods", "moduleName", "name"}));
  EXPECT_EQ(TextOf(json, "name"), cls.name);
  EXPECT_EQ(TextOf(json, "moduleName"), cls.moduleName);
  JsonObject* canNew = Member(json, "canNew");
  ASSERT_TRUE(canNew && canNew->m_type == JSON_BOOL);
  EXPECT_EQ(canNew->AsBool(), cls.canNew);
  EXPECT_EQ(JsonTexts(Member(json, "imports")), cls.imports);
  JsonObject* forms = Member(json, "ctorParms");
  ASSERT_TRUE(forms && forms->m_type == JSON_ARR);
  // The counts must agree before the loop, which uses the record's indices to read the printed
  // array. The same holds for the methods below.
  ASSERT_EQ(static_cast<size_t>(forms->Size()), cls.ctorParms.size());
  for (size_t i = 0; i < cls.ctorParms.size(); ++i)
    EXPECT_EQ(JsonTexts(forms->GetArrayValue(i)), cls.ctorParms[i]) << "form " << i;
  EXPECT_EQ(JsonTexts(Member(json, "ctorDocs")), cls.ctorDocs);
  EXPECT_EQ(JsonTexts(Member(json, "ctorExamples")), cls.ctorExamples);
  JsonObject* methods = Member(json, "methods");
  ASSERT_TRUE(methods && methods->m_type == JSON_ARR);
  ASSERT_EQ(static_cast<size_t>(methods->Size()), cls.methods.size());
  for (size_t i = 0; i < cls.methods.size(); ++i)
    ExpectFunc(methods->GetArrayValue(i), cls.methods[i], "method " + std::to_string(i));
}

// Equal counts together with a match for each row of the table leave no room for an additional
// printed key, so the keys themselves need no separate comparison.
void ExpectTypeTable(JsonObject* json, const std::map<std::string, std::string>& table) {
  ASSERT_EQ(MemberKeys(json).size(), table.size());
  for (const auto& row : table) EXPECT_EQ(TextOf(json, row.first.c_str()), row.second) << row.first;
}

TEST(CatalogDump, RunsWithoutArgumentsAndPrintsOneJsonObject) {
  CatalogDumpRun& run = CatalogDump();
  EXPECT_EQ(run.status, 0);
  // The parse result is checked before its type is read, since output that is not JSON may leave
  // no root to look at.
  ASSERT_NE(run.json.m_pRoot, nullptr);
  ASSERT_EQ(run.json.m_pRoot->m_type, JSON_MAP);
  // Written again by the same writer it gives the same text: the whole
  // output was one object, and nothing else stood on standard output.
  EXPECT_EQ(Json::CreateString(run.json) + "\n", run.out);
  JsonObject* root = run.json.m_pRoot;
  EXPECT_EQ(MemberKeys(root), (Texts{"callbackParms", "classes", "globals", "modules",
                                     "preliminary", "returnBaseType", "returnType"}));
  for (const char* table : {"classes", "preliminary", "modules", "globals", "returnType",
                            "returnBaseType", "callbackParms"})
    EXPECT_EQ(Member(root, table)->m_type, JSON_MAP) << table;
}

// The tool builds the registries as ovls does; so does this test, and every
// record printed must be the one built here.
TEST(CatalogDump, PrintsEveryRecordAsTheRegistriesHoldIt) {
  JsonObject* root = CatalogDump().json.m_pRoot;
  ASSERT_NE(root, nullptr);

  // Only the class registry exists at this point. The "preliminary" member has to be compared now,
  // because constructing NormalModule further down changes which records the registry holds under
  // the "::" keys.
  NormalClass classes;
  JsonObject* preliminary = Member(root, "preliminary");
  Texts moduleClassKeys;
  for (const auto& entry : classes.m_classes) {
    // Keys without "::" belong to the built-in classes, which "preliminary" does not list; they
    // are compared in the second pass over the registry.
    if (entry.first.find("::") == std::string::npos) continue;
    moduleClassKeys.push_back(entry.first);
    ExpectClass(Member(preliminary, entry.first.c_str()), *entry.second, entry.first);
  }
  EXPECT_EQ(MemberKeys(preliminary), moduleClassKeys);

  // From here on the class registry also holds the module catalog's own class records. The loop
  // below therefore walks the same m_classes again, this time whole, against the "classes" member.
  NormalModule modules;
  JsonObject* classesOut = Member(root, "classes");
  Texts keys;
  for (const auto& entry : classes.m_classes) {
    keys.push_back(entry.first);
    ExpectClass(Member(classesOut, entry.first.c_str()), *entry.second, entry.first);
  }
  EXPECT_EQ(MemberKeys(classesOut), keys);

  JsonObject* modulesOut = Member(root, "modules");
  // Only the number of keys is compared here; the loop then looks up each module by name, so the
  // two checks together also rule out an unknown module in the output.
  EXPECT_EQ(MemberKeys(modulesOut).size(), modules.m_modules.size());
  for (const auto& entry : modules.m_modules) {
    SCOPED_TRACE(entry.first);
    const ModuleStruct& module = *entry.second;
    JsonObject* json = Member(modulesOut, entry.first.c_str());
    EXPECT_EQ(MemberKeys(json), (Texts{"classes", "doc", "example", "funcs"}));
    EXPECT_EQ(TextOf(json, "doc"), module.doc);
    EXPECT_EQ(TextOf(json, "example"), module.example);
    JsonObject* funcs = Member(json, "funcs");
    // In the test body a failed ASSERT ends the whole test, so the modules, globals and type
    // tables after it go unchecked in that run.
    ASSERT_TRUE(funcs && funcs->m_type == JSON_ARR);
    ASSERT_EQ(static_cast<size_t>(funcs->Size()), module.funcs.size());
    for (size_t i = 0; i < module.funcs.size(); ++i)
      ExpectFunc(funcs->GetArrayValue(i), module.funcs[i], module.funcs[i].name);
    JsonObject* moduleClasses = Member(json, "classes");
    EXPECT_EQ(MemberKeys(moduleClasses).size(), module.classes.size());
    for (const auto& cls : module.classes)
      ExpectClass(Member(moduleClasses, cls.first.c_str()), cls.second, cls.first);
  }

  JsonObject* globals = Member(root, "globals");
  EXPECT_EQ(MemberKeys(globals).size(), modules.m_globeFuncs.size());
  for (const auto& entry : modules.m_globeFuncs)
    ExpectFunc(Member(globals, entry.first.c_str()), entry.second, entry.first);

  ExpectTypeTable(Member(root, "returnType"), classes.m_funcReturnType);
  ExpectTypeTable(Member(root, "returnBaseType"), classes.m_funcReturnBaseType);
  JsonObject* callbacks = Member(root, "callbackParms");
  // Each row holds a list rather than a single text, so ExpectTypeTable does not fit; the same
  // pair of checks, count and then lookup by key, is written out here.
  EXPECT_EQ(MemberKeys(callbacks).size(), classes.m_classFuncParmType.size());
  for (const auto& row : classes.m_classFuncParmType)
    EXPECT_EQ(JsonTexts(Member(callbacks, row.first.c_str())), row.second.parmTypes) << row.first;
}

}  // namespace
