#pragma once
// A layout that places its items left to right and wraps to a new row when the width runs out;
// the toolbar strip uses it so every button stays reachable on a narrow window.
#include <QLayout>
#include <QList>

namespace app {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 2);
  ~FlowLayout() override;
  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override { return items_.value(i); }
  QLayoutItem* takeAt(int i) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return doLayout(QRect(0, 0, w, 0), true); }
  QSize minimumSize() const override;
  QSize sizeHint() const override { return minimumSize(); }
  void setGeometry(const QRect& r) override;

 private:
  int doLayout(const QRect& r, bool testOnly) const;
  QList<QLayoutItem*> items_;
  int spacing_;
};

}  // namespace app
