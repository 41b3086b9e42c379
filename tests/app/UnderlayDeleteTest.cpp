// Command 53 deletes underlay elements: a click on an underlay text, or a window started in empty
// space; each deletion is one undo step and the command waits for the next until Esc.
#include <gtest/gtest.h>

#include <QImage>

#include "app/ReplayFixture.h"
#include "cad/Document.h"
#include "document/underlay/UnderlayCommands.h"

namespace {

using UnderlayDelete = testutil::ReplayFixture;

size_t underlayCount(const std::string& fdr) {
  cad::Document d;
  EXPECT_TRUE(d.LoadFile(fdr)) << fdr;
  const int read = d.layerByName("Read");
  return read < 0 ? 0 : d.LayerElements(read).size();
}

TEST_F(UnderlayDelete, AWindowDeletesTheUnderlayAndUndoBringsItBack) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  const std::string bmp = work.file("under.bmp");
  ASSERT_TRUE(img.save(QString::fromStdString(bmp), "BMP"));
  const std::string kept = work.file("kept.fdr"), emptied = work.file("emptied.fdr"), back = work.file("back.fdr");
  const Result r = run("answer file " + bmp +
                       "\nanswer dialog frmFileData button=OK txtFileName=u\nstart 1\n"
                       "answer dialog dlgScale button=OK imnValue(1)=1000\nclick 0 0\nclick 10 0\nenter\n"
                       "save " + kept + "\n"
                       "start 53\n"
                       "click -1000 -1000\n"      // empty space: a window starts
                       "click -900 -900\n"        // a window with nothing of the underlay: nothing goes
                       "click -1000 -1000\n"
                       "click 200000 200000\n"    // round the whole picture
                       "esc\n"
                       "save " + emptied + "\n"
                       "menu 元に戻す\n"
                       "save " + back + "\n");
  ASSERT_EQ(r.status, app::kReplayOk) << r.err << r.out;
  EXPECT_NE(r.out.find(std::string("prompt: ") + document::kPromptUnderlayDelete), std::string::npos) << r.out;
  EXPECT_EQ(underlayCount(kept), 1u);
  EXPECT_EQ(underlayCount(emptied), 0u);
  EXPECT_EQ(underlayCount(back), 1u);
}

}  // namespace
