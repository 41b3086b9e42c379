#include <gtest/gtest.h>

#include "cad/Document.h"

using namespace cad;

TEST(Document, LineIsCreatedOnCurrentLayerWithCurrentAttributes) {
  Document d;
  d.SetLayerNoInfo(100, "Room", true, true, true);
  d.SetLineColor(5);
  int32_t n = d.AddLine(0, 0, 10, 0);
  ASSERT_GT(n, 0);
  Attr a;
  ASSERT_TRUE(d.GetAttr(n, a));
  EXPECT_EQ(a.layer, 100);
  EXPECT_EQ(a.color, 5);
}
