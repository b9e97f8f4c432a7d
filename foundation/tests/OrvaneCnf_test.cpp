/*
 * Expects OrvaneCnfPath to name orvane.cnf in the folder where /proc/self/exe says the executable
 * lies.
 */
#include "OrvaneCnf.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(OrvaneCnf, FileLiesBesideTheExecutable) {
  char exe[4096] = {0};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder = exe;
  folder = folder.substr(0, folder.rfind('/'));
  EXPECT_EQ(OrvaneCnfPath(), folder + "/orvane.cnf");
}
