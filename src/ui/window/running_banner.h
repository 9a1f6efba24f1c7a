#pragma once

// Warns that applications which must be closed before cleanup are running; takes no space
// when none are.

#include <QFrame>
#include <string>
#include <vector>

class QLabel;

namespace orvane {

class RunningBanner final : public QFrame {
  Q_OBJECT

 public:
  explicit RunningBanner(QWidget* parent = nullptr);
  void setApps(const std::vector<std::string>& apps);
  QString text() const;

 private:
  QLabel* text_;
};

}  // namespace orvane
