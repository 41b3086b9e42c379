// A developed room's elevation view shows the whole development, its last panel and the wall
// numbers above the panels included.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Commands.h"
#include "elevation/ElevationFixture.h"

namespace {

struct DevelopmentFit : testelev::ElevationFixture {
  void registerCommands(cmd::CommandTable& table) override { app::registerAllCommands(table); }
};

TEST_F(DevelopmentFit, TheWholeDevelopmentShowsWhenARoomIsDeveloped) {
  // A long narrow room: its development is far wider than the view.
  form().CB.setViewportSize(600, 400);
  addRoom("_R1", 1, 0, 0, 14000, 2000, 2400);
  develop(0, 1000);
  ASSERT_EQ(form().viewMode(), 1);
  const cad::Box all = elev().extents(true);
  ASSERT_TRUE(all.valid());
  const cad::ViewArea v = form().CB.paintedArea();
  EXPECT_LE(std::min(v.x1, v.x2), all.x1);
  EXPECT_GE(std::max(v.x1, v.x2), all.x2);
  EXPECT_LE(std::min(v.y1, v.y2), all.y1);
  EXPECT_GE(std::max(v.y1, v.y2), all.y2);
  // Fitted, not lost in empty space: the development fills most of the view's width.
  EXPECT_GT(all.width() / std::abs(v.x2 - v.x1), 0.9);
}

}  // namespace
