// Test names for the cases of a table of parameterized tests, made of the
// name each case already has, so that a list of tests and a failure report
// say which case it is:
//
//   INSTANTIATE_TEST_SUITE_P(Lexer, TokenTable, ::testing::ValuesIn(kTokenCases),
//                            CaseNames(kTokenCases, &TokenCase::name));
//
// gtest takes only letters, digits and '_' in a name, and each name once in
// a suite. Beside it, each case type has a PrintTo that writes the case's
// name (or its text): what gtest shows of a parameter in its list of tests
// and in a failure report, in place of the bytes of the case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

// The letters and digits of a description, every other run of characters
// one '_' ("stray brace" -> "stray_brace"); "case" when none is left.
inline std::string CaseName(const std::string& description) {
  std::string out;
  for (unsigned char ch : description) {
    if (isalnum(ch))
      out += static_cast<char>(ch);
    else if (!out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? std::string("case") : out;
}

// The CaseName of each description, made unique: a name that several cases
// would share is followed by "_<index>" in each of them, so that no case's
// name depends on whether a later row repeats it.
inline std::vector<std::string> UniqueCaseNames(const std::vector<std::string>& descriptions) {
  std::vector<std::string> names;
  std::multiset<std::string> bases;
  for (const std::string& d : descriptions) {
    names.push_back(CaseName(d));
    bases.insert(names.back());
  }
  std::set<std::string> taken;
  for (size_t i = 0; i < names.size(); ++i) {
    if (bases.count(names[i]) > 1) names[i] += "_" + std::to_string(i);
    // A description that reads like another's name with its index ("if 1"
    // beside two "if"): the index again until the name is free.
    while (!taken.insert(names[i]).second) names[i] += "_" + std::to_string(i);
  }
  return names;
}

// The name generator of INSTANTIATE_TEST_SUITE_P over a table of `count`
// cases, each named by its member `name`.
template <class Case>
class CaseNamer {
 public:
  CaseNamer(const Case* cases, size_t count, const char* Case::*name)
      : m_cases(cases), m_count(count), m_name(name) {}

  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::vector<std::string> descriptions;
    for (size_t i = 0; i < m_count; ++i) {
      const char* d = m_cases[i].*m_name;
      descriptions.push_back(d ? d : "");
    }
    return UniqueCaseNames(descriptions).at(info.index);
  }

 private:
  const Case* m_cases;
  size_t m_count;
  const char* Case::*m_name;
};

template <class Case, size_t N>
CaseNamer<Case> CaseNames(const Case (&cases)[N], const char* Case::*name) {
  return CaseNamer<Case>(cases, N, name);
}
template <class Case>
CaseNamer<Case> CaseNames(const Case* cases, size_t count, const char* Case::*name) {
  return CaseNamer<Case>(cases, count, name);
}
