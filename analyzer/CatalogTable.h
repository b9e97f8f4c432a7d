#pragma once

// The built-in catalog is held as constant tables of plain rows of texts,
// constant-initialised, so that they are ready during static initialisation,
// when the registries are built. The routines below turn rows into symbol
// records; every catalog builder hands its tables to them and does nothing
// else of its own. For example:
//
//   constexpr CatalogFunc kArrayMethods[] = {
//       {"add", "obj", "", "", "Add an element to the end of the array.", "array.add(v)"},
//       {"size", "", "int", "", "Get the number of elements.", "var s = array.size()"},
//   };
//   constexpr CatalogCtor kArrayCtors[] = {
//       {"", "Ordered collection ...", "var a = new Array(1,2);"}};
//   constexpr CatalogClass kArrayClass[] = {
//       {"Array", true, "", kArrayCtors, kArrayMethods}};
//   void NormalClass::AddArrayClass() { AddCatalogClasses(kArrayClass); }
//
// A row may stop after any field: every field has a default (a text "", an
// empty run of rows), so the rows compile without warnings.
//
// A list held in one text ("s1, s2, idx=0") separates its entries by
// commas; a comma inside quotes or brackets belongs to its entry
// ("sep=\",\"", "size=[1,2]"). Blanks and tabs around an entry are dropped
// and "" (or null) is the empty list. Every other text is stored exactly as
// written; a null text counts as "".

#include <cstddef>
#include <string>
#include <vector>

#include "ModelStruct.h"

// A fixed run of table rows, made from a constant array.
template <class Row>
struct CatalogRows {
  const Row* rows = nullptr;
  std::size_t count = 0;

  constexpr CatalogRows() = default;
  template <std::size_t N>
  constexpr CatalogRows(const Row (&table)[N]) : rows(table), count(N) {}

  constexpr const Row* begin() const { return rows; }
  constexpr const Row* end() const { return rows + count; }
};

// A function of a module, a global function or a method of a class.
struct CatalogFunc {
  const char* name = "";
  const char* parms = "";            // list
  const char* returnBaseTypes = "";  // list: "int", "string", ...
  const char* returnClasses = "";    // list: "Array", ...
  const char* doc = "";
  const char* example = "";
};

// One constructor form. A null `doc` or `example` adds no entry to the
// class's list of descriptions or examples (a form shown without one),
// unless a later form has one: then it holds its place with "".
struct CatalogCtor {
  const char* parms = "";  // list
  const char* doc = nullptr;
  const char* example = nullptr;
};

// A property of a class: public and declared. A property without a class
// gets its record's name when the registry fills in the owner names.
struct CatalogProperty {
  const char* name = "";
  const char* classNames = "";  // list
  const char* baseTypes = "";   // list
  const char* doc = "";
};

// One class. For a class of the class registry the name is also its key.
struct CatalogClass {
  const char* name = "";
  bool canNew = true;
  const char* imports = "";  // list
  CatalogRows<CatalogCtor> ctors = {};
  CatalogRows<CatalogFunc> methods = {};
  const char* moduleName = "";  // "" (or omitted) for a class of no module
  CatalogRows<CatalogProperty> properties = {};
};

// One module with its functions; its classes have builders of their own.
struct CatalogModule {
  const char* name = "";
  const char* doc = "";
  const char* example = "";
  CatalogRows<CatalogFunc> funcs = {};
};

// A row of a return-type table: "Class.method" or "module::function" and
// the class or base type it returns.
struct CatalogTypeRow {
  const char* key = "";
  const char* type = "";
};

// The parameter classes of a callback method, by the method's name.
struct CatalogCallbackRow {
  const char* name = "";
  const char* parmTypes = "";  // list
};

// The entries of a list text, in order.
std::vector<std::string> SplitCatalogList(const char* text);

// Fills a fresh record from its row: every catalog function is public.
void FillCatalogFunc(const CatalogFunc& row, FuncStruct& func);
// Fills a fresh class record: built-in (`nameStartCol` -1), with its
// constructor forms, imports, methods in table order and properties.
void FillCatalogClass(const CatalogClass& table, ClassStruct& cls);
// Fills a fresh module record: name, description, example and functions.
void FillCatalogModule(const CatalogModule& table, ModuleStruct& module);
