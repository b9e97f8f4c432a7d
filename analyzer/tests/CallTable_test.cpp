// The call table against a plain reference: random calls, many of them
// equal, recorded under a few names with and without skipping equal ones,
// over several parses of one object (so that the index is emptied and
// reused), and past the sizes at which the index grows. The reference keeps
// each name's calls in a list and looks for an equal call by comparing with
// every earlier one.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "Compile.h"

namespace {

using Arg = Compile::FUNC_CALL_PARM;
using Calls = std::vector<std::vector<Arg>>;

bool SameSignature(const std::vector<Arg>& a, const std::vector<Arg>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].argName != b[i].argName || a[i].classTypes != b[i].classTypes) return false;
  return true;
}

void AddToReference(std::map<std::string, Calls>& reference, const std::string& name,
                    const std::vector<Arg>& args, bool skipEqual) {
  Calls& calls = reference[name];
  if (skipEqual)
    for (const std::vector<Arg>& call : calls)
      if (SameSignature(call, args)) return;
  calls.push_back(args);
}

// Few distinct texts, so that equal calls are frequent; the base types and
// the other fields do not tell calls apart, and vary all the same.
std::vector<Arg> RandomArgs(std::mt19937& rng) {
  static const char* const kTexts[] = {"", "a", "b", "ab", "Map", "Array"};
  auto text = [&rng]() { return std::string(kTexts[rng() % 6]); };
  std::vector<Arg> args(rng() % 3);
  for (Arg& arg : args) {
    arg.argName = text();
    for (size_t n = rng() % 3; n > 0; --n) arg.classTypes.push_back(text());
    if (rng() % 2) arg.baseTypes.push_back(text());
    arg.argIsFunc = rng() % 2 == 0;
    arg.parmIndex = static_cast<int>(rng() % 3) - 1;
  }
  return args;
}

void ExpectSameTable(const Compile& c, const std::map<std::string, Calls>& reference) {
  ASSERT_EQ(c.m_funcCallParms.size(), reference.size());
  for (const auto& [name, calls] : reference) {
    auto it = c.m_funcCallParms.find(name);
    ASSERT_NE(it, c.m_funcCallParms.end()) << name;
    ASSERT_EQ(it->second.size(), calls.size()) << name;
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::vector<Arg>& got = it->second[i].args;
      ASSERT_TRUE(SameSignature(got, calls[i])) << name << " call " << i;
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].baseTypes, calls[i][k].baseTypes);
        EXPECT_EQ(got[k].argIsFunc, calls[i][k].argIsFunc);
        EXPECT_EQ(got[k].parmIndex, calls[i][k].parmIndex);
      }
    }
  }
}

TEST(CallTable, EqualCallsAreSkippedAsByComparingWithEveryEarlierCall) {
  static const char* const kNames[] = {"f", "g", "M::f", "size", "add", "Base", ""};
  std::mt19937 rng(20261213);
  Compile c(nullptr);
  for (int parse = 0; parse < 12; ++parse) {
    c.Clear();
    std::map<std::string, Calls> reference;
    // Up to a few thousand calls: the index grows several times.
    const int count = static_cast<int>(rng() % 3000);
    for (int i = 0; i < count; ++i) {
      const std::string name = kNames[rng() % 7];
      std::vector<Arg> args = RandomArgs(rng);
      const bool skipEqual = rng() % 4 != 0;
      AddToReference(reference, name, args, skipEqual);
      c.AddFuncCall(name, args, skipEqual);
    }
    ExpectSameTable(c, reference);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
