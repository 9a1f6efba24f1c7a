#pragma once

// The outcome of a finished cleanup: summary, the Trash note when something moved, warnings,
// the skipped items on request, the way to the Trash explanation, and the way to put back
// what it moved with what that came to.

#include <QFrame>
#include <functional>
#include <optional>

#include "cleanup/put_back.h"
#include "core/records.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class ResultBanner final : public QFrame {
  Q_OBJECT

 public:
  static constexpr std::size_t kSkippedShown = 40;
  // How many lines of put-back refusals show before they scroll.
  static constexpr int kNoteLines = 4;

  ResultBanner(const TrashResult& result, std::function<void()> onEmpty, QWidget* parent = nullptr);

  // Offers "Put back…" while the cleanup's moved items are not all back, and shows what an
  // earlier put back of them came to.
  void addPutBack(const std::optional<PutBackResult>& outcome, std::function<void()> onPutBack);

  bool showSkipped() const { return showSkipped_; }
  QPushButton* skippedButton() const { return skippedButton_; }
  QPushButton* emptyButton() const { return emptyButton_; }
  QPushButton* putBackButton() const { return putBackButton_; }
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
  QVBoxLayout* buttons_ = nullptr;
  QPushButton* putBackButton_ = nullptr;
};

// The warnings and refusal sentences of a put back, one per line (at most kSkippedShown
// refusals), escaped as paths are: the sentences name the items.
QString putBackNotes(const PutBackResult& result);

}  // namespace orvane
