#pragma once

// Labels of the window. Every label is plain text: a file name holding "<b>" is shown as
// those characters, never as markup.

#include <QLabel>
#include <QScrollArea>
#include <string_view>

#include "ui/look/style.h"

namespace orvane {

enum class Tone { primary, secondary, tertiary };

QLabel* makeLabel(const QString& text, style::Font font, QWidget* parent, Tone tone = Tone::primary);
QLabel* makeLabel(std::string_view text, style::Font font, QWidget* parent, Tone tone = Tone::primary);
void setTone(QLabel& label, Tone tone);
// A sunken line between parts of a view.
QFrame* makeLine(QFrame::Shape shape, QWidget* parent);

// A one-line label that elides its text in the middle to fit, with the whole text as tooltip.
class ElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void elide();
  QString full_;
};

// A word-wrapped label that is at most `lines` lines high and scrolls beyond: a long run of
// sentences never pushes the rest of its view away.
class ScrolledLabel final : public QScrollArea {
  Q_OBJECT

 public:
  ScrolledLabel(QLabel* label, int lines, QWidget* parent);
  QLabel* label() const { return label_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  QLabel* label_;
  int maxHeight_;
};

}  // namespace orvane
