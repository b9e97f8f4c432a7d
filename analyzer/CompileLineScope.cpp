// The scope of one line, made of the lookups by line of the document and of
// the records they find.

#include "Compile.h"
#include "LineScope.h"

LineScope Compile::GetLineScope(int line) {
  LineScope s;
  s.line = line;
  s.cls = GetLineClass(line);
  s.method = s.cls ? s.cls->GetLineFunc(line) : nullptr;
  s.module = GetLineModule(line);
  s.moduleClass = s.module ? s.module->GetLineCls(line) : nullptr;
  s.moduleMethod = s.moduleClass ? s.moduleClass->GetLineFunc(line) : nullptr;
  s.moduleFunc = s.module ? s.module->GetLineFunc(line) : nullptr;
  s.func = GetLineFunc(line);
  return s;
}
