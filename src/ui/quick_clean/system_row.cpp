/*
 * Builds one display line for a measured piece of system storage. The constructor does all the
 * work from the given SystemStorageRow: the command label and copy button appear only with a
 * non-empty command, the issue line only when there is an issue. Nothing refreshes the row
 * afterwards, so a new measurement needs a new SystemRow; just the copy button changes its own
 * text for a moment after a click.
 */
#include "ui/quick_clean/system_row.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "ui/look/kind_icons.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/size_text.h"

namespace orvane {
namespace {

// How long the button says the command was copied.
constexpr int kCopiedMilliseconds = 2000;

}  // namespace

// A negative size means unknown and goes to rowSizeText even when atLeast is set: size -1 with
// atLeast fails the first test, while size 0 with atLeast still reads as a lower bound.
std::string systemSizeText(const SystemStorageRow& row) {
  if (row.size >= 0 && row.atLeast) return texts::atLeastSize(byteText(row.size));
  return rowSizeText(row.size);
}

SystemRow::SystemRow(const SystemStorageRow& row, QWidget* parent) : QWidget(parent), id_(row.id) {
  setObjectName(QStringLiteral("systemRow"));
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(8, 7, 8, 7);
  line->setSpacing(14);

  // Where a category row has its box: nothing to tick, the rows line up.
  auto* icon = new QLabel(this);
  // Scales with the font and drops the fraction: a font height of 16 gives 20.8, so 20 pixels. The
  // column itself stays 26 wide.
  const int side = static_cast<int>(fontMetrics().height() * 1.3);
  icon->setPixmap(categoryIcon(row.id, false).pixmap(side, side, QIcon::Disabled));
  icon->setFixedWidth(26);
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  line->addWidget(icon, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  column->addWidget(makeLabel(row.title, style::Font::headline, this));
  if (!row.command.empty()) {
    command_ = makeLabel(row.command, style::Font::callout, this, Tone::secondary);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed font brings its own size, so it takes over the label's to match the
    // callout style.
    fixed.setPointSizeF(command_->font().pointSizeF());
    command_->setFont(fixed);
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(command_);
  }
  if (row.issue) {
    auto* issueRow = new QHBoxLayout;
    issueRow->setSpacing(4);
    auto* infoIcon = new QLabel(this);
    const int small = QFontMetrics(style::font(style::Font::caption, font())).height();
    infoIcon->setPixmap(symbols::icon(symbols::Symbol::info).pixmap(small, small));
    issue_ = makeLabel(*row.issue, style::Font::caption, this);
    style::setTextColour(*issue_, style::orange());
    issue_->setWordWrap(true);
    issueRow->addWidget(infoIcon, 0, Qt::AlignTop);
    issueRow->addWidget(issue_, 1);
    column->addLayout(issueRow);
  }
  line->addLayout(column, 1);
  line->addSpacing(12);

  auto* right = new QVBoxLayout;
  right->setSpacing(7);
  size_ = makeLabel(systemSizeText(row), style::Font::headline, this);
  size_->setAlignment(Qt::AlignRight);
  right->addWidget(size_);
  if (!row.command.empty()) {
    copy_ = new QPushButton(shownText(texts::copyCommand), this);
    copy_->setAutoDefault(false);
    copy_->setAccessibleName(shownText(texts::copyCommandFor(row.title)));
    copy_->setAccessibleDescription(shownText(row.command));
    copy_->setToolTip(shownText(row.command));
    // The command is captured by value because the row parameter is a reference that need not
    // outlive the constructor.
    connect(copy_, &QPushButton::clicked, this, [this, command = shownText(row.command)] {
      QGuiApplication::clipboard()->setText(command);
      copy_->setText(shownText(texts::copied));
      // The button is the timer's context object, so the call is dropped if the row is deleted
      // before the two seconds are over.
      QTimer::singleShot(kCopiedMilliseconds, copy_, [button = copy_] { button->setText(shownText(texts::copyCommand)); });
    });
    right->addWidget(copy_, 0, Qt::AlignRight);
  }
  right->addStretch(1);
  line->addLayout(right);
}

}  // namespace orvane
