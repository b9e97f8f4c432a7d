// What a text becomes on its way through a JSON string: written by the
// JSON writer (ill-formed UTF-8 as U+FFFD) and read back.
#pragma once

#include <string>

#include "Json.h"

inline std::string WrittenText(const std::string& text) {
  std::string written = "[";
  Json::WriteString(written, text);
  written += ']';
  JsonRoot root = Json::CreateJson(written.c_str());
  std::string back;
  if (root.m_pRoot) JsonText(root.m_pRoot->GetArrayValue(0), back);
  return back;
}
