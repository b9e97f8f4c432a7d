// The JSON text that a protocol record writes: with its `To` into a fresh
// object, or with its `AppendJson` into an empty string.
#pragma once

#include <string>

#include "Json.h"

template <class Record>
std::string Written(const Record& record) {
  JsonRoot root = Json::CreateEmptyJson();
  record.To(root.m_pRoot);
  return Json::CreateString(root);
}

template <class Record>
std::string Appended(const Record& record) {
  std::string text;
  record.AppendJson(text);
  return text;
}
