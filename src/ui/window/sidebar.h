#pragma once

// The window's sidebar: the program's name, the three tab buttons (tab 1 first), and the
// footer with the folder access button and the version line.

#include <QAbstractButton>
#include <QFrame>
#include <array>

#include "ui/look/symbols.h"

class QButtonGroup;
class QPushButton;

namespace orvane {

class TabButton final : public QAbstractButton {
  Q_OBJECT

 public:
  TabButton(symbols::Symbol symbol, const QString& title, const QString& subtitle, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon icon_;
  QString subtitle_;
};

class Sidebar final : public QFrame {
  Q_OBJECT

 public:
  explicit Sidebar(QWidget* parent = nullptr);

  void setTab(int tab);
  TabButton* tabButton(int tab) const { return buttons_[static_cast<std::size_t>(tab)]; }
  QPushButton* accessButton() const { return access_; }

 signals:
  void tabChosen(int tab);
  void accessRequested();

 private:
  std::array<TabButton*, 3> buttons_{};
  QButtonGroup* group_;
  QPushButton* access_;
};

}  // namespace orvane
