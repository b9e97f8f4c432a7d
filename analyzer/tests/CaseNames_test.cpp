// The test names that the case tables take from their cases' own names.

#include "CaseNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CaseNames, KeepLettersAndDigitsAndJoinTheRestWithOneUnderscore) {
  EXPECT_EQ(CaseName("a b, c!"), "a_b_c");
  EXPECT_EQ(CaseName("  if (a) g(); else"), "if_a_g_else");
  EXPECT_EQ(CaseName("x1__y"), "x1_y");
  // gtest takes no other byte in a name, nor an empty one.
  EXPECT_EQ(CaseName("\u00f1ame"), "ame");
  EXPECT_EQ(CaseName(""), "case");
  EXPECT_EQ(CaseName("{}"), "case");
}

TEST(CaseNames, AreUniqueInATable) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(UniqueCaseNames({"stray brace", "if", "while"}), (Names{"stray_brace", "if", "while"}));
  // Every case whose name another shares takes its index, the first too.
  EXPECT_EQ(UniqueCaseNames({"if", "if (", "while", "if ("}),
            (Names{"if_0", "if_1", "while", "if_3"}));
  EXPECT_EQ(UniqueCaseNames({"", "{}", "x"}), (Names{"case_0", "case_1", "x"}));
  // A name that reads like another's with its index takes its own index again.
  EXPECT_EQ(UniqueCaseNames({"if 1", "if", "if"}), (Names{"if_1", "if_1_1", "if_2"}));
  EXPECT_EQ(UniqueCaseNames({"if", "if", "if 0"}), (Names{"if_0", "if_1", "if_0_2"}));
}

struct Row {
  const char* name;
  int value;
};

TEST(CaseNames, NameTheParametersOfATable) {
  const Row rows[] = {{"one", 1}, {"two words", 2}, {"one", 3}, {nullptr, 4}};
  auto names = CaseNames(rows, &Row::name);
  std::vector<std::string> got;
  for (size_t i = 0; i < 4; ++i) got.push_back(names(::testing::TestParamInfo<Row>(rows[i], i)));
  EXPECT_EQ(got, (std::vector<std::string>{"one_0", "two_words", "one_2", "case"}));
  EXPECT_EQ(CaseNames(rows, 2, &Row::name)(::testing::TestParamInfo<Row>(rows[0], 0)), "one");
}

// A table added without its names would be listed as "Dump/0  # GetParam() =
// 24-byte object <...>".
TEST(CaseNames, NameEveryTableOfTheseTests) {
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  int tables = 0;
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (!test.value_param()) continue;
      ++tables;
      const std::string name = test.name();
      const std::string caseName = name.substr(name.rfind('/') + 1);
      EXPECT_NE(caseName.find_first_not_of("0123456789"), std::string::npos)
          << suite.name() << "." << name;
      EXPECT_EQ(std::string(test.value_param()).find("byte object"), std::string::npos)
          << suite.name() << "." << name;
    }
  }
  EXPECT_GT(tables, 0);
}

}  // namespace
