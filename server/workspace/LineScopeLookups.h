// The variable a name denotes at a line, as hover, go to definition and
// member completion each look it up in the scope of the line: the same
// places, asked in three orders, side by side in LineScopeLookups.cpp.
#pragma once

#include <string>

#include "LineScope.h"

class CodeFile;
class OVWorkSpace;

// A variable found, and the place of the line's scope that holds it.
struct ScopedVariable {
  enum Place {
    kNone,
    kMethodLocal,          // a local of the method of the line
    kClassProperty,        // a property of the class of the line or of one of its bases
    kModuleClassLocal,     // a local of the method of the line of the module's class
    kModuleClassProperty,  // a property of the module's class of the line
    kModuleFuncLocal,      // a local of the module's function of the line
    kModuleVariable,       // a variable or constant of the module of the line
    kFuncLocal,            // a local of the global function of the line
    kGlobal,               // a global variable or constant of some document
  };
  Place place = kNone;
  ProStruct* pro = nullptr;    // null: not found
  FuncStruct* func = nullptr;  // the function of a local
  ClassStruct* cls = nullptr;  // the class of a property (the base that has it)
  // The document of a base's property or of a global, as the search through
  // the documents reports it; null for the scope's own records and for the
  // requested document's globals found in its own tables.
  CodeFile* file = nullptr;
};

namespace ScopeLookup {

// Hover on a plain name, on the name of a variable declaration, and on the
// first part of a member chain.
ScopedVariable HoverWord(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                         const std::string& name);
ScopedVariable HoverDeclaration(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                                const std::string& name);
ScopedVariable HoverChainStart(CodeFile& file, const LineScope& scope, const std::string& name);

// Go to definition on a plain name and on the first part of a member chain.
ScopedVariable DefinitionWord(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                              const std::string& name);
ScopedVariable DefinitionChainStart(CodeFile& file, const LineScope& scope,
                                    const std::string& name);

// Member completion: the variable whose classes' members are listed.
ScopedVariable CompletionDeclaration(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                                     const std::string& name);

}  // namespace ScopeLookup
