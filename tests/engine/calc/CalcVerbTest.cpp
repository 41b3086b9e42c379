/*
 * Runs the command-line "calc" verb through runCli and checks its exit status, standard output and
 * error text. The first test walks a table of expressions and argument lists, and every failing
 * row must also print the "norv-cli:" prefix on standard error. The second test writes a master
 * file into a temporary directory and evaluates fitting names read from it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

TEST(CalcVerb, PrintsTheShortestValueOrFails) {
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Row rows[] = {
      {{"calc", "3.6*2.4"}, 0, "8.64\n"},
      {{"calc", "(3.6+2.4)*2"}, 0, "12\n"},
      {{"calc", "0.1+0.2"}, 0, "0.30000000000000004\n"},
      {{"calc", "1-2-3"}, 0, "-4\n"},
      {{"calc", "10/0"}, 0, "10\n"},
      {{"calc", "(1-2)*0"}, 0, "0\n"},
      {{"calc", "-5+3"}, 1, ""},
      {{"calc", "(2+3"}, 1, ""},
      {{"calc", "SD1"}, 1, ""},
      {{"calc"}, 1, ""},
      {{"calc", "1", "--mode", "2"}, 1, ""},
      {{"calc", "1", "--bogus"}, 1, ""},
  };
  for (const Row& r : rows) {
    auto res = runCli(r.args);
    EXPECT_EQ(res.status, r.status) << r.args.back() << "\n" << res.err;
    EXPECT_EQ(res.out, r.out) << r.args.back();
    if (r.status != 0) {
      EXPECT_NE(res.err.find("norv-cli:"), std::string::npos) << r.args.back();
    }
  }
}

TEST(CalcVerb, ReadsFittingsFromAMasterFile) {
  testutil::TempDir tmp;
  const std::string path = tmp.file("TAVMst.Dat");
  {
    // Code page 932 with CR LF: "片開き戸" as Shift_JIS bytes.
    std::ofstream f(path, std::ios::binary);
    f << "A\tSD1\tx\t1\t1\t0\t0\t0\t1\t1\r\n"
      << "F\tSD1\t\x95\xD0\x8A\x4A\x82\xAB\x8C\xCB\t1800\t2000\t0\t1\t1\t800\t1000\r\n";
  }
  // "SD1*2" prints 5.6, while the same name with "--mode 1" prints 1, so the mode changes the
  // value a name yields; a master path that does not exist fails with status 1.
  auto area = runCli({"calc", "SD1*2", "--master", path});
  EXPECT_EQ(area.status, 0) << area.err;
  EXPECT_EQ(area.out, "5.6\n");
  auto width = runCli({"calc", "SD1", "--master", path, "--mode", "1"});
  EXPECT_EQ(width.out, "1\n");
  auto missing = runCli({"calc", "1", "--master", tmp.file("none.Dat")});
  EXPECT_EQ(missing.status, 1);
}
