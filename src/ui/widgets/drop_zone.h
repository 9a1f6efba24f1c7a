#pragma once

// A part of a view that shows, while something that can be dropped is dragged over the view,
// where it will land: tinted and outlined in the accent colour, dashed as the Explore start
// area is. Its children stay as they are; it draws only in its own margins and behind them.

#include <QWidget>

namespace orvane {

class DropZone final : public QWidget {
  Q_OBJECT

 public:
  explicit DropZone(QWidget* parent = nullptr);
  void setHighlighted(bool highlighted);
  bool highlighted() const { return highlighted_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool highlighted_ = false;
};

}  // namespace orvane
