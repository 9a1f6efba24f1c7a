#pragma once

// The outcome of a finished cleanup: summary, the Trash note when something moved, warnings,
// the skipped items on request, and the way to the Trash explanation.

#include <QFrame>
#include <functional>

#include "core/records.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class ResultBanner final : public QFrame {
  Q_OBJECT

 public:
  static constexpr std::size_t kSkippedShown = 40;

  ResultBanner(const TrashResult& result, std::function<void()> onEmpty, QWidget* parent = nullptr);

  bool showSkipped() const { return showSkipped_; }
  QPushButton* skippedButton() const { return skippedButton_; }
  QPushButton* emptyButton() const { return emptyButton_; }
  // Every text the banner shows, in order, for tests and accessibility.
  QStringList shownTexts() const;

 private:
  void setShowSkipped(bool show);

  TrashResult result_;
  bool showSkipped_ = false;
  QVBoxLayout* column_ = nullptr;
  QPushButton* skippedButton_ = nullptr;
  QLabel* skippedList_ = nullptr;
  QPushButton* emptyButton_ = nullptr;
};

}  // namespace orvane
