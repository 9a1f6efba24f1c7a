/*
 * Makes the views' labels and lines, and two labels that cope with text too long for their place.
 * ElidedLabel keeps the whole text and cuts it anew whenever the text or the size changes;
 * ScrolledLabel grows with its wrapped text up to a number of lines, then scrolls.
 */
#include "ui/widgets/labels.h"

#include <QFontMetrics>
#include <algorithm>

#include "cleanup/shown_text.h"

namespace orvane {

QLabel* makeLabel(const QString& text, style::Font font, QWidget* parent, Tone tone) {
  auto* label = new QLabel(parent);
  // Without this QLabel guesses the format, and text that looks like markup would be rendered
  // instead of shown.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style::setFont(*label, font);
  setTone(*label, tone);
  return label;
}

QLabel* makeLabel(std::string_view text, style::Font font, QWidget* parent, Tone tone) {
  return makeLabel(shownText(text), font, parent, tone);
}

QFrame* makeLine(QFrame::Shape shape, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

void setTone(QLabel& label, Tone tone) {
  const QPalette& palette = label.palette();
  switch (tone) {
    // Leaves the colour as it is, so it does not undo an earlier tone.
    case Tone::primary: return;
    case Tone::secondary: style::setTextColour(label, style::secondary(palette)); return;
    case Tone::tertiary: style::setTextColour(label, style::tertiary(palette)); return;
  }
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // Ignored lets a layout make the label narrower than its text, which is what gives elide()
  // something to do.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  elide();
  updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 8, fontMetrics().height()}; }

// Measured from the full text, not the cut one; otherwise a label once shortened would never ask
// for its room back.
QSize ElidedLabel::sizeHint() const {
  return {fontMetrics().horizontalAdvance(full_) + 2, fontMetrics().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::elide() { setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width())); }

// The height limit is taken once from the label's font, so set the font before passing the label
// in.
ScrolledLabel::ScrolledLabel(QLabel* label, int lines, QWidget* parent)
    : QScrollArea(parent), label_(label), maxHeight_(label->fontMetrics().lineSpacing() * lines) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(label_);
  // The view's own background shows through.
  viewport()->setAutoFillBackground(false);
  label_->setAutoFillBackground(false);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// With a line spacing of 17 and 3 lines the limit is 51: content of 34 gets 34, content of 85 gets
// 51 and scrolls. QLabel's -1 for "no such height" becomes 0.
int ScrolledLabel::heightForWidth(int width) const {
  const int content = label_->heightForWidth(width);
  if (content <= maxHeight_) return std::max(content, 0);
  return maxHeight_;
}

QSize ScrolledLabel::sizeHint() const {
  const int width = std::max(this->width() > 0 ? this->width() : label_->sizeHint().width(), 1);
  return {label_->sizeHint().width(), heightForWidth(width)};
}

// Lets a layout squeeze the area below its text, which then scrolls.
QSize ScrolledLabel::minimumSizeHint() const { return {0, 0}; }

}  // namespace orvane
