// A name written with its module, «M::x».
#pragma once

#include <string>

// «M::x»: the qualifier before the first "::" and the short name after it;
// false for a name without "::".  Modules do not nest, so a qualified name
// has one qualifier.
inline bool SplitQualified(const std::string& word, std::string* qualifier,
                           std::string* shortName) {
  const size_t pos = word.find("::");
  if (pos == std::string::npos) return false;
  if (qualifier) *qualifier = word.substr(0, pos);
  if (shortName) *shortName = word.substr(pos + 2);
  return true;
}

// `name` written with its module `qualifier`, «M::x»; `name` alone without
// one.
inline std::string JoinQualified(const std::string& qualifier, const std::string& name) {
  return qualifier.empty() ? name : qualifier + "::" + name;
}
