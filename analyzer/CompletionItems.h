#pragma once

// The completion items that symbols describe themselves as. The builders
// proper are members of the records (`FuncStruct::AddToCompletion`,
// `ClassStruct::AddNewCompletion`, `ModuleStruct::AddToCompletion`, ...,
// declared in ModelStruct.h and defined in CompletionItems.cpp); what is
// declared here are the item forms and rules they share with the server's
// own lists (a document's globals, the library listing).
//
// Every builder appends to a list the caller owns and never clears, sorts
// or de-duplicates it: the order of the items is the order the client shows.
// Every `insertText` is sent as a snippet, so a name copied into it has its
// snippet syntax characters escaped; labels keep the name as it is.

#include <string>

#include "ModelStruct.h"
#include "ProtocolDef.h"

// The protocol's completion item kinds that the server uses.
enum COMPLETION_KIND {
  CK_FUNCTION = 3,  // a function or method
  CK_VARIABLE = 6,  // a variable, parameter or property
  CK_NEW = 7,       // a "new" entry for a class
  CK_MODULE = 9,
  CK_IMPORT = 19,  // a library path after "import "
  CK_CONSTANT = 21,
};

// `text` as literal snippet text: "$", "}" and "\\" each get a "\\" in front,
// so that a name such as «a$b» is inserted as written.
std::string SnippetEscape(const std::string& text);

// The name filter of every builder that takes a prefix: null lets every
// name pass; otherwise the name must begin with the prefix, ASCII letters
// compared without case (so the empty prefix lets every name pass too).
bool PassesPrefix(const std::string& name, const std::string* prefix);

// A variable, parameter, property or module variable: the name, kind 6, its
// documentation as detail.
CompletionItem VariableItem(const std::string& name, const ProStruct& pro);
// A constant: the name, kind 21, no detail.
CompletionItem ConstantItem(const std::string& name);
