// The labels of a plan of adjacent rooms stay readable: each room's edge labels and its name
// inside the room, no length label on an edge shorter than its text (the list still gives the
// length), no two labels (frames included) over each other, and no frame round a room name that
// is empty.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>

#include "app/ReplayFixture.h"
#include "cad/Document.h"
#include "cad/TextLayout.h"
#include "cad/render/Renderer.h"

namespace {

using PlanLabels = testutil::ReplayFixture;

struct Box {
  double x1, y1, x2, y2;
  std::string text;
};

// Three rooms side by side, a corridor below them and a narrow corridor of 1200 beside them,
// each of the three rooms with a door recess of 150 mm into it and the narrow corridor with a
// bay of 100 out of it (calibrated 1:100, coordinates in millimetres); every room is then named,
// the narrow corridor last so that its name has to find room among its edge labels.
std::string adjacentRoomsScript(const std::string& bmp, const std::string& fdr) {
  auto room = [](std::initializer_list<std::pair<int, int>> pts) {
    std::string s = "toolbar 面積－点列\n";
    for (auto [x, y] : pts) s += "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return s + "enter\nesc\n";
  };
  auto name = [](const std::string& text, int x, int y) {
    return "answer dialog frmCmdRoomDataEdit button=OK txtRoomName=" + text + "\nstart 15\nclick " +
           std::to_string(x) + " " + std::to_string(y) + "\nenter\nesc\n";
  };
  return "answer file " + bmp +
         "\nanswer dialog frmFileData button=OK txtFileName=adjacent\nstart 1\n"
         "answer dialog dlgScale button=OK imnValue(1)=1000\nclick 0 0\nclick 10 0\nenter\n" +
         room({{0, 0}, {3300, 0}, {3300, 4000}, {0, 4000}}) +
         room({{3300, 0}, {1200 + 3300, 0}, {1200 + 3300, 150}, {2100 + 3300, 150}, {2100 + 3300, 0}, {7600, 0},
               {7600, 4000}, {3300, 4000}}) +
         room({{7600, 0}, {8400, 0}, {8400, 150}, {9300, 150}, {9300, 0}, {10900, 0}, {10900, 4000}, {7600, 4000}}) +
         room({{0, -1800}, {10900, -1800}, {10900, 0}, {0, 0}}) +
         room({{10900, -1800}, {12100, -1800}, {12100, 1200}, {12200, 1200}, {12200, 2100}, {12100, 2100},
               {12100, 4000}, {10900, 4000}}) +
         name("事務室", 1000, 3000) + name("会議室", 4000, 3000) + name("倉庫", 8000, 3000) +
         name("ホール", 5000, -900) + name("廊下", 11500, 3500) + "save " + fdr + "\nstart 18\nlist show\n";
}

TEST_F(PlanLabels, AdjacentRoomsWithRecessesKeepTheirLabelsApart) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  const std::string bmp = work.file("under.bmp");
  ASSERT_TRUE(img.save(QString::fromStdString(bmp), "BMP"));
  const std::string fdr = work.file("adjacent.fdr");
  const Result out = run(adjacentRoomsScript(bmp, fdr));
  ASSERT_EQ(out.status, app::kReplayOk) << out.err << out.out;

  cad::Document d;
  ASSERT_TRUE(d.LoadFile(fdr));
  const int numbers = d.layerByName("RoomLineNumber"), lengths = d.layerByName("RoomDim"),
            names = d.layerByName("RoomName");
  std::vector<Box> boxes;
  int lengthLabels = 0, numberLabels = 0, nameLabels = 0;
  for (const auto& [no, e] : d.elements()) {
    if (e.type != cad::ElmType::String) continue;
    if (e.attr.layer != numbers && e.attr.layer != lengths && e.attr.layer != names) continue;
    if (e.text.find_first_not_of(' ') == std::string::npos) continue;  // an unnamed room's label shows nothing
    if (e.attr.layer == lengths) ++lengthLabels;
    if (e.attr.layer == numbers) ++numberLabels;
    if (e.attr.layer == names) ++nameLabels;
    // What the label paints: its text and its frame (the circle round a number, the oval round a name).
    const cad::Box x = cad::textExtent(e);
    boxes.push_back(Box{x.x1, x.y1, x.x2, x.y2, e.text});
  }
  // 4 + 8 + 8 + 4 + 8 edges, each numbered; the four recess sides of 150 and the two bay sides of
  // 100 carry no length.
  EXPECT_EQ(numberLabels, 32);
  EXPECT_EQ(lengthLabels, 26);
  EXPECT_EQ(nameLabels, 5);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      const double w = std::min(a.x2, b.x2) - std::max(a.x1, b.x1), h = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
      EXPECT_FALSE(w > 1 && h > 1) << "\"" << a.text << "\" at " << a.x1 << "," << a.y1 << " and \"" << b.text
                                   << "\" at " << b.x1 << "," << b.y1;
    }
  // Every label lies inside the outline of its own room (here: within its box), not on the far
  // side of a shared wall; a name's whole frame does.
  std::map<int32_t, Box> rooms;
  for (const auto& [no, e] : d.elements()) {
    if (e.type != cad::ElmType::Line || !e.group) continue;
    auto [it, fresh] = rooms.try_emplace(e.group, Box{e.pts[0].x, e.pts[0].y, e.pts[0].x, e.pts[0].y, ""});
    for (const auto& p : e.pts)
      it->second = {std::min(it->second.x1, p.x), std::min(it->second.y1, p.y), std::max(it->second.x2, p.x),
                    std::max(it->second.y2, p.y), ""};
  }
  EXPECT_EQ(rooms.size(), 5u);
  for (const auto& [no, e] : d.elements()) {
    if (e.type != cad::ElmType::String || (e.attr.layer != numbers && e.attr.layer != lengths && e.attr.layer != names))
      continue;
    ASSERT_TRUE(rooms.count(e.group)) << e.text;
    const Box& r = rooms[e.group];
    const cad::Point2 p = e.pts[0];
    EXPECT_TRUE(p.x > r.x1 && p.x < r.x2 && p.y > r.y1 && p.y < r.y2) << e.text << " at " << p.x << "," << p.y;
    if (e.attr.layer != names) continue;
    const cad::Box x = cad::textExtent(e);
    EXPECT_TRUE(x.x1 > r.x1 && x.x2 < r.x2 && x.y1 > r.y1 && x.y2 < r.y2) << e.text << " at " << p.x << "," << p.y;
  }
  // The list still gives the short edges' lengths in the perimeter formulas.
  EXPECT_NE(out.out.find("0.15"), std::string::npos) << out.out;
}

}  // namespace

namespace {

// A room without a name keeps a blank label, drawn without the oval that would read as "0".
TEST(RoomNameFrame, ABlankLabelDrawsNoFrame) {
  for (const std::string text : {" ", "\u3000", "A"}) {
    cad::CadControl c;
    cad::TextStyle& ts = c.doc().cur().ts;
    ts.frameType = 4;
    ts.height = ts.width = 200;
    ts.posCode = 4;
    ASSERT_TRUE(c.doc().AddString(500, 500, text));
    c.SetViewArea(0, 0, 1000, 1000);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      cad::Renderer r;
      cad::RenderOptions o;
      o.background = false;
      r.paint(p, c, img.size(), o);
    }
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) inked += img.pixel(x, y) != QColor(Qt::white).rgba();
    if (text == "A") EXPECT_GT(inked, 0);
    else EXPECT_EQ(inked, 0) << "\"" << text << "\"";
  }
}

}  // namespace
