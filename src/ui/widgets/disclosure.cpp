#include "ui/widgets/disclosure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QToolButton>

#include "ui/look/symbols.h"
#include "ui/widgets/labels.h"

namespace orvane {
namespace {

// As tall as the wrapped lines, up to six of them; more scroll.
void fitHeight(QPlainTextEdit& text) {
  constexpr int kMostLines = 6;
  const QFontMetrics metrics(text.font());
  const int margin = static_cast<int>(text.document()->documentMargin());
  // The box's own width: when it is resized its viewport follows only afterwards.
  const int width = std::max(40, text.width() - 2 * text.frameWidth() - 2 * margin);
  int shown = 0;
  for (QTextBlock block = text.document()->begin(); block.isValid() && shown < kMostLines; block = block.next())
    shown += std::max(1, metrics.boundingRect(QRect(0, 0, width, 100'000), Qt::TextWrapAnywhere, block.text()).height() /
                             metrics.lineSpacing());
  text.setFixedHeight(std::min(shown, kMostLines) * metrics.lineSpacing() + 2 * margin + 2 * text.frameWidth() + 4);
}

// Fits the box again whenever its width changes, as the lines wrap anew.
class FitOnResize final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      if (resize->size().width() != resize->oldSize().width()) fitHeight(*static_cast<QPlainTextEdit*>(watched));
    }
    return false;
  }
};

}  // namespace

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
  lines->setAccessibleName(title);
  // Long paths wrap; the box never scrolls sideways and is as tall as its wrapped lines.
  lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  lines->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lines->document()->setDocumentMargin(2);  // a few lines under a warning, not a page
  style::setFont(*lines, style::Font::caption);
  lines->hide();
  lines->installEventFilter(new FitOnResize(lines));
  QObject::connect(toggle, &QToolButton::toggled, lines, [toggle, lines](bool open) {
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    lines->setVisible(open);
  });
  return {toggle, lines};
}

void setDisclosureLines(const Disclosure& disclosure, const QStringList& lines) {
  disclosure.lines->setPlainText(lines.join(QLatin1Char('\n')));
  fitHeight(*disclosure.lines);
}

}  // namespace orvane
