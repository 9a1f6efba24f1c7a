/*
 * Lays out the fixed-width sidebar and paints its tab buttons by hand. Each button is stored and
 * registered under its tab number, which is separate from its place on screen. A click goes
 * through the exclusive button group and leaves as tabChosen, while setTab() only moves the
 * checked mark, so the owner can set the tab without getting the signal back. The size a button
 * asks for and the way it paints rest on the same paddings and fonts and have to change together.
 */
#include "ui/window/sidebar.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "ui/look/style.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"

namespace orvane {
namespace {

constexpr int kPad = 12, kIcon = 22, kGap = 11;

QFont titleFont(const QFont& base) { return style::font(style::Font::callout, base, QFont::DemiBold); }

// Indexed by tab number, not by position on screen: the package symbol of tab 1 is on the topmost
// button.
constexpr symbols::Symbol kTabSymbols[3] = {symbols::Symbol::stack, symbols::Symbol::package, symbols::Symbol::folder};

}  // namespace

TabButton::TabButton(symbols::Symbol symbol, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent), icon_(symbols::icon(symbol)), subtitle_(subtitle) {
  setText(title);
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(title);
  setAccessibleDescription(subtitle);
  // The height is fixed to sizeHint(), so that function has to leave room for the whole wrapped
  // subtitle.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TabButton::sizeHint() const {
  const QFontMetrics title(titleFont(font()));
  const QFontMetrics caption(style::font(style::Font::caption, font()));
  // 180 is the width the sidebar's column leaves for a button, so the subtitle wraps within 180 -
  // 12 - 22 - 11 - 12 = 123 pixels, the same width paintEvent() gets at that size.
  const int textWidth = 180 - kPad - kIcon - kGap - kPad;
  // The 1000 is just a generous height to wrap in; the height used is that of the wrapped text.
  const int subtitle = caption.boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, subtitle_).height();
  return {180, kPad + title.height() + 4 + subtitle + kPad};
}

void TabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel inwards on each side keeps the focus outline inside the widget, where it is not
  // clipped.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(area, 10, 10);
  if (isChecked()) painter.fillPath(shape, style::withAlpha(style::accent(palette()), 0.13));
  // Focus is drawn apart from the checked fill, so a keyboard user can tell the focused tab from
  // the chosen one.
  if (hasFocus()) {
    painter.setPen(QPen(style::accent(palette()), 1.5));
    painter.drawPath(shape);
  }
  const QFont title = titleFont(font());
  const QFont caption = style::font(style::Font::caption, font());
  const int iconSide = QFontMetrics(style::font(style::Font::title3, font())).height();
  icon_.paint(&painter, QRect(kPad, kPad, kIcon, iconSide));
  const int x = kPad + kIcon + kGap;
  const int textWidth = width() - x - kPad;
  painter.setFont(title);
  painter.setPen(palette().color(QPalette::WindowText));
  const int titleHeight = QFontMetrics(title).height();
  // A title too long for its line is cut with an ellipsis, while the subtitle below wraps.
  painter.drawText(QRect(x, kPad, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(title).elidedText(text(), Qt::ElideRight, textWidth));
  painter.setFont(caption);
  painter.setPen(style::secondary(palette()));
  painter.drawText(QRect(x, kPad + titleHeight + 4, textWidth, height() - kPad - titleHeight - 4),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle_);
}

Sidebar::Sidebar(QWidget* parent) : QFrame(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("sidebar"));
  setFixedWidth(220);
  auto* column = new QVBoxLayout(this);
  // 220 less the side margins of 20 each leaves the 180 that TabButton::sizeHint() and the footer
  // labels count on.
  column->setContentsMargins(20, 34, 20, 20);
  column->setSpacing(26);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(10);
  auto* driveIcon = new QLabel(this);
  const int side = QFontMetrics(style::font(style::Font::title2, font())).height();
  driveIcon->setPixmap(symbols::icon(symbols::Symbol::internalDrive).pixmap(side, side));
  QLabel* name = makeLabel(texts::appName, style::Font::title3, this);
  name->setFont(style::font(style::Font::title3, font(), QFont::Bold));
  titleRow->addStretch(1);
  titleRow->addWidget(driveIcon);
  titleRow->addWidget(name);
  titleRow->addStretch(1);
  column->addLayout(titleRow);

  auto* tabs = new QVBoxLayout;
  tabs->setSpacing(8);
  // The order on screen, top to bottom; the numbers stay the indexes into the texts, symbols and
  // buttons.
  for (int tab : {1, 0, 2}) {
    const auto& words = texts::tabs[tab];
    auto* button = new TabButton(kTabSymbols[tab], shownText(words.title), shownText(words.subtitle), this);
    buttons_[static_cast<std::size_t>(tab)] = button;
    group_->addButton(button, tab);
    tabs->addWidget(button);
  }
  group_->setExclusive(true);
  // idClicked follows clicks only. A setChecked() call does not raise it, so setTab() cannot loop
  // back through tabChosen.
  connect(group_, &QButtonGroup::idClicked, this, &Sidebar::tabChosen);
  column->addLayout(tabs);
  column->addStretch(1);

  auto* footer = new QVBoxLayout;
  footer->setSpacing(10);
  auto* here = new QHBoxLayout;
  here->setSpacing(6);
  auto* computer = new QLabel(this);
  const int small = fontMetrics().height();
  computer->setPixmap(symbols::icon(symbols::Symbol::computer).pixmap(small, small));
  QLabel* onComputer = makeLabel(texts::onYourComputer, style::Font::callout, this);
  onComputer->setFont(style::font(style::Font::callout, font(), QFont::DemiBold));
  here->addWidget(computer);
  here->addWidget(onComputer, 1);
  footer->addLayout(here);
  QLabel* tagline = makeLabel(texts::tagline, style::Font::callout, this, Tone::secondary);
  footer->addWidget(tagline);
  footer->addWidget(makeLine(QFrame::HLine, this));
  access_ = new QPushButton(symbols::icon(symbols::Symbol::lockOpen), shownText(texts::folderAccessButton), this);
  access_->setFlat(true);
  access_->setAutoDefault(false);
  access_->setStyleSheet(QStringLiteral("text-align: left;"));
  connect(access_, &QPushButton::clicked, this, &Sidebar::accessRequested);
  footer->addWidget(access_);
  QLabel* version = makeLabel(texts::versionLine, style::Font::caption, this, Tone::secondary);
  footer->addWidget(version);
  // Wrapped labels in a fixed-width column: their height is known from that width.
  for (QLabel* label : {tagline, version}) {
    label->setWordWrap(true);
    label->setMinimumHeight(label->heightForWidth(180));
  }
  column->addLayout(footer);
}

void Sidebar::setTab(int tab) {
  // The tab has to be 0, 1 or 2, because tabButton() indexes the array without a range check.
  // Checking one button unchecks the others through the exclusive group.
  if (TabButton* button = tabButton(tab)) button->setChecked(true);
}

}  // namespace orvane
