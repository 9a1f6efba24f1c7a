#pragma once

// The side panel of Explore onto which rows and files are dragged to review moving them to
// the Trash. It turns red and its symbol grows while a drag with files is over it.

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVariantAnimation;

namespace orvane {

class TrashPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit TrashPanel(QWidget* parent = nullptr);

  bool hover() const { return hover_; }
  void setLastTrashed(const std::optional<std::string>& text);
  QLabel* lastTrashedLabel() const { return lastTrashed_; }
  QLabel* hintLabel() const { return hint_; }
  QLabel* symbolLabel() const { return symbol_; }

 signals:
  // The exact paths of a drop; empty drops are not reported.
  void dropped(const std::vector<std::string>& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setHover(bool hover);
  void drawSymbol(double scale);

  bool hover_ = false;
  QLabel* symbol_;
  QLabel* hint_;
  QLabel* lastTrashed_;
  QVariantAnimation* grow_;
};

}  // namespace orvane
