// Parses arbitrary bytes as an Orvane document. The bytes are copied into a
// buffer of exactly their size, so any read past the end of the text is
// caught; every parse must end and leave no reader context behind, and a
// second parse of the same object must give the same errors and calls.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Compile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) memcpy(text.get(), data, size);

  static Compile* compile = new Compile(nullptr);
  compile->Init(text.get(), size);
  if (compile->m_depth != 0 || compile->m_curPro || compile->m_curFunc || compile->m_curClass ||
      compile->m_curModule)
    abort();
  const std::vector<ErrorStruct> errors = compile->m_errors;
  std::vector<size_t> calls;
  for (const auto& e : compile->m_funcCallParms) calls.push_back(e.second.size());
  for (const ErrorStruct& e : errors) {
    if (e.startCol < 0 || e.endCol < e.startCol || e.line < 0) abort();
  }
  compile->Init(text.get(), size);
  if (compile->m_errors.size() != errors.size()) abort();
  for (size_t i = 0; i < errors.size(); ++i) {
    const ErrorStruct& a = errors[i];
    const ErrorStruct& b = compile->m_errors[i];
    if (a.line != b.line || a.startCol != b.startCol || a.endCol != b.endCol ||
        a.message != b.message)
      abort();
  }
  size_t i = 0;
  if (compile->m_funcCallParms.size() != calls.size()) abort();
  for (const auto& e : compile->m_funcCallParms)
    if (e.second.size() != calls[i++]) abort();
  return 0;
}
