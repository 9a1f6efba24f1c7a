#include "ui/widgets/disclosure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "ui/look/symbols.h"
#include "ui/widgets/labels.h"

namespace orvane {

QLabel* addWarningLine(QHBoxLayout& row, QWidget* parent) {
  row.setSpacing(6);
  auto* icon = new QLabel(parent);
  const int side = parent->fontMetrics().height();
  icon->setPixmap(symbols::icon(symbols::Symbol::warning).pixmap(side, side));
  QLabel* text = makeLabel(QString(), style::Font::callout, parent);
  style::setTextColour(*text, style::orange());
  text->setWordWrap(true);
  row.addWidget(icon, 0, Qt::AlignTop);
  row.addWidget(text, 1);
  return text;
}

Disclosure makeDisclosure(const QString& title, QWidget* parent) {
  auto* toggle = new QToolButton(parent);
  toggle->setText(title);
  toggle->setCheckable(true);
  toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toggle->setArrowType(Qt::RightArrow);
  toggle->setAutoRaise(true);
  auto* lines = new QPlainTextEdit(parent);
  lines->setReadOnly(true);
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  style::setFont(*lines, style::Font::caption);
  lines->hide();
  QObject::connect(toggle, &QToolButton::toggled, lines, [toggle, lines](bool open) {
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    lines->setVisible(open);
  });
  return {toggle, lines};
}

void setDisclosureLines(const Disclosure& disclosure, const QStringList& lines) {
  QPlainTextEdit& text = *disclosure.lines;
  text.setPlainText(lines.join(QLatin1Char('\n')));
  const int line = QFontMetrics(text.font()).lineSpacing();
  const int margins = 2 * static_cast<int>(text.document()->documentMargin()) + 2 * text.frameWidth() + 4;
  text.setFixedHeight(std::min(100, static_cast<int>(std::min<qsizetype>(lines.size(), 50)) * line + margins));
}

}  // namespace orvane
