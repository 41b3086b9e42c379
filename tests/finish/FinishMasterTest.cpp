#include "common/TestPaths.h"
#include "finish/FinishMaster.h"

#include <gtest/gtest.h>

#include "document/settings/TextFile.h"
#include "engine/ui/ScriptedUi.h"

namespace {

using finish::FinishMaster;
using finish::ValueKind;

TEST(FinishMaster, ShippedMasterFile) {
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(document::readTextLines(testutil::sourcePath("/data/NORV/SYSTEM/TAVMST.DAT").c_str(), lines, &error)) << error;
  const FinishMaster m = FinishMaster::parse(lines);
  EXPECT_TRUE(m.badLines().empty()) << m.badLinesMessage();

  const auto parts = m.parts();
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(parts[0].code, "0100");
  EXPECT_EQ(parts[0].name, "床");
  const auto walls = m.parts(true);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].code, "0300");

  EXPECT_EQ(m.partClass("0300"), finish::partclass::Wall);
  EXPECT_EQ(m.partClass(" 0200 "), finish::partclass::Skirting);
  EXPECT_EQ(m.partClass("0100"), finish::partclass::Plain);
  EXPECT_EQ(m.rowsOf("0300").size(), 3u);
  EXPECT_EQ(m.finishRows("0300", "0001").size(), 2u);  // one finish over two rows

  EXPECT_EQ(m.valueKind("0100", "0001"), ValueKind::Area);
  EXPECT_EQ(m.valueKind("0200", "0002"), ValueKind::Length);
  EXPECT_EQ(m.valueKind("0300", "0002"), ValueKind::Area);
  EXPECT_EQ(m.valueKind("0600", "0001"), ValueKind::Count);
  EXPECT_EQ(m.valueKind("0100", "0099"), ValueKind::Count);
  EXPECT_EQ(m.unit("0200", "0001"), "m");
}

TEST(FinishMaster, ClassKindsAndUnits) {
  const FinishMaster m = FinishMaster::parse({
      "A\t10\t壁",          "B\t10\t01\tp\tm\ts\t\t4", "B\t11\t01\tp\tm\ts\t㎡", "C\t10",  "D\t11",
      "H\t12",              "Z\t13",                    "E\t10",                  "F\t14",  "G\t15",
      "I\t16",              "J\t17",                    "K\t18",                  "G\t10",  "",
  });
  EXPECT_TRUE(m.badLines().empty()) << m.badLinesMessage();
  const std::pair<const char*, int> classes[] = {{"10", 5}, {"11", 1}, {"12", 1}, {"13", 1}, {"14", 10},
                                                 {"15", 4}, {"16", 3}, {"17", 6}, {"18", 7}, {"99", 1}};
  for (const auto& [code, cls] : classes) EXPECT_EQ(m.partClass(code), cls) << code;  // first class line wins
  EXPECT_EQ(m.unit("10", "01"), "か所");
  EXPECT_EQ(m.unit("", ""), "㎡");
  EXPECT_EQ(m.valueKind("11", "01"), ValueKind::Count);  // empty measuring code is not an area here
}

TEST(FinishMaster, BadLinesAreNamedInOneMessage) {
  const FinishMaster m = FinishMaster::parse({
      "A\t10\t床",
      "A\t11",                            // 2: no name
      "B\t10\t01\t室内",                  // 3: no unit
      "Q\t10",                            // 4: unknown kind
      "AB\t10\t床",                       // 5: kind of two letters
      "B\t10\t02\tp\tm\ts\t㎡\tニ",       // 6: measuring code not a number
      "E",                                // 7: no part code
      "B\t10\t03\tp\tm\ts\t㎡\t2",
      // Codes the takeoff record's 4-byte fields cannot hold, or with no Shift_JIS form:
      "A\t01000\t床",                   // 9: five bytes
      "A\t床床床\t床",                  // 10: six bytes in Shift_JIS
      "B\t10\t0001x\tp\tm\ts\t㎡\t2",  // 11: finish code of five bytes
      "B\t10\t0\xF0\x9F\x98\x80\tp\tm\ts\t㎡\t2",  // 12: a character with no Shift_JIS form
      "E\t\xE2\x82\xAC",              // 13: the euro sign
      "A\t床床\t床2",                    // 14: four bytes in Shift_JIS fit
  });
  std::vector<int> lineNos;
  for (const auto& b : m.badLines()) lineNos.push_back(b.lineNo);
  EXPECT_EQ(lineNos, (std::vector<int>{2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}));
  EXPECT_EQ(m.parts().size(), 2u);
  ASSERT_EQ(m.rowsOf("10").size(), 1u);
  EXPECT_EQ(m.rowsOf("10")[0].finishCode, "03");
  const std::string msg = m.badLinesMessage();
  for (const char* want : {"2行目", "3行目", "4行目", "5行目", "6行目", "7行目", "ニ", "9行目", "01000", "10行目",
                           "11行目", "0001x", "バイトを超えます", "シフトJISで表せない"})
    EXPECT_NE(msg.find(want), std::string::npos) << want << "\n" << msg;
}

TEST(FinishMaster, TenThousandLinesOfWhichManyAreBad) {
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) {
    const std::string code = std::to_string(1000 + i % 50);
    if (i % 4 == 3)
      lines.push_back("B\t" + code + "\tx");  // missing fields
    else
      lines.push_back("B\t" + code + "\t" + std::to_string(i) + "\tp\tm\ts\t㎡\t2");
  }
  const FinishMaster m = FinishMaster::parse(lines);
  EXPECT_EQ(m.badLines().size(), 2500u);
  EXPECT_EQ(m.rowsOf("1000").size(), 200u);  // every 50th line, none of them a bad one
  EXPECT_EQ(m.rowsOf("1001").size(), 100u);  // every other of its lines is bad
  const std::string msg = m.badLinesMessage();
  EXPECT_NE(msg.find("4行目"), std::string::npos);
  EXPECT_NE(msg.find("ほか 2490 行"), std::string::npos) << msg;
  EXPECT_EQ(FinishMaster::parse({}).badLinesMessage(), "");
}

}  // namespace

namespace {

TEST(FinishMaster, ReadingTellsTheUserOnceAndKeepsTheGoodLines) {
  ui::ScriptedUi ui;
  ui::PortScope scope(ui);
  ui.queueMessage(ui::Answer::Ok);
  const FinishMaster m = finish::Gather_ReadMaster({"A\t10\t床", "X", "B\t10", "B\t10\t01\tp\tm\ts\t㎡\t2"});
  ASSERT_EQ(ui.shownTexts().size(), 1u);
  EXPECT_NE(ui.shownTexts()[0].find("2行目"), std::string::npos);
  EXPECT_NE(ui.shownTexts()[0].find("3行目"), std::string::npos);
  EXPECT_EQ(m.rowsOf("10").size(), 1u);

  finish::Gather_ReadMaster({"A\t10\t床"});  // nothing to tell: no message (none is queued)
  EXPECT_EQ(ui.shownTexts().size(), 1u);
}

}  // namespace
