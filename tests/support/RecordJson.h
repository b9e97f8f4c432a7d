// The JSON text that a protocol record writes with its `To` into a fresh
// object.
#pragma once

#include <string>

#include "Json.h"

template <class Record>
std::string Written(const Record& record) {
  JsonRoot root = Json::CreteEmptyJson();
  record.To(root.m_pRoot);
  return Json::CreateString(root);
}
