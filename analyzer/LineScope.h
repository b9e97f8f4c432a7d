#pragma once

// The scope of one line of a document: the records whose first-to-last line
// range contains it, found once and read by every feature that resolves a
// name at the line (hover, go to definition, completion). Each lookup takes
// the first record in its container's order that holds the line, not the
// innermost (Compile::GetLineClass and its kin), so a field may be null
// although an enclosing record exists elsewhere.
//
// A class or function of a module is found twice: `cls` and `func` are the
// copies among the document's own tables (under "M::C" and "M::f"), while
// `moduleClass` and `moduleFunc` are the module's own records.
//
// The pointers are into the document's tables and live until it is parsed
// again.

#include "ModelStruct.h"

struct LineScope {
  int line = 0;
  ClassStruct* cls = nullptr;          // the class of the line
  FuncStruct* method = nullptr;        // the method of the line in `cls`
  ModuleStruct* module = nullptr;      // the module of the line
  ClassStruct* moduleClass = nullptr;  // the class of the line in `module`
  FuncStruct* moduleMethod = nullptr;  // the method of the line in `moduleClass`
  FuncStruct* moduleFunc = nullptr;    // the function of the line in `module`
  FuncStruct* func = nullptr;          // the global function of the line
};
