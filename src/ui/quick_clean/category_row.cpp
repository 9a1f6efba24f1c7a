/*
 * Draws one cleanup category as a row: tick box, icon, title with detail and issue, and size with
 * caption and growth. What depends on the target is fixed when the row is made; the owner then
 * updates the rest through the setters. A user's tick goes out as toggled() with the category's
 * id, and the row takes no further action on it.
 */
#include "ui/quick_clean/category_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "core/granted_paths.h"
#include "quickclean/target_catalogue.h"
#include "ui/look/kind_icons.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/row_check_box.h"
#include "ui/widgets/size_text.h"

namespace orvane {

// One granted location is enough: with three locations and one granted the category can be ticked,
// with none granted or no locations it cannot. An owner-managed category is refused before its
// locations are looked at.
bool categoryTickable(const Target& target) {
  if (isOwnerManaged(target.id)) return false;
  for (const auto& location : TargetCatalogue::locations(target))
    if (GrantedPaths::shared().contains(location)) return true;
  return false;
}

CategoryRow::CategoryRow(const Target& target, QWidget* parent) : QWidget(parent), id_(target.id) {
  const bool owned = isOwnerManaged(target.id);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 7, 8, 7);
  row->setSpacing(14);

  check_ = new OutlinedCheckBox(this);
  check_->setAccessibleName(shownText(texts::selectTitle(target.title)));
  row->addWidget(check_, 0, Qt::AlignTop);
  // clicked is not emitted by setChecked(), so a tick set by the owner does not come back to it as
  // a user's choice.
  connect(check_, &QCheckBox::clicked, this, [this](bool on) { emit toggled(id_, on); });

  auto* icon = new QLabel(this);
  // The icon grows with the font, rounded down: a text height of 17 gives 22. The fixed column
  // width below keeps the titles of different rows in line.
  const int side = static_cast<int>(fontMetrics().height() * 1.3);
  icon->setPixmap(categoryIcon(target.id, target.media.has_value()).pixmap(side, side, owned ? QIcon::Disabled : QIcon::Normal));
  icon->setFixedWidth(26);
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  row->addWidget(icon, 0, Qt::AlignTop);

  // This variable shares its name with the texts namespace. Lookup before "::" skips variables, so
  // texts::bulkUnavailable below still finds the namespace.
  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  QLabel* title = makeLabel(target.title, style::Font::headline, this);
  QLabel* detail =
      makeLabel(owned ? std::string(texts::bulkUnavailable) : target.detail, style::Font::callout, this, Tone::secondary);
  detail->setWordWrap(true);
  // The info icon and the text share one widget, so that they are shown and hidden together.
  issueRow_ = new QWidget(this);
  auto* issueLayout = new QHBoxLayout(issueRow_);
  issueLayout->setContentsMargins(0, 0, 0, 0);
  issueLayout->setSpacing(4);
  auto* infoIcon = new QLabel(issueRow_);
  const int small = QFontMetrics(style::font(style::Font::caption, font())).height();
  infoIcon->setPixmap(symbols::icon(symbols::Symbol::info).pixmap(small, small));
  issue_ = makeLabel(QString(), style::Font::caption, issueRow_);
  style::setTextColour(*issue_, style::orange());
  issue_->setWordWrap(true);
  issueLayout->addWidget(infoIcon, 0, Qt::AlignTop);
  issueLayout->addWidget(issue_, 1);
  issueRow_->hide();
  texts->addWidget(title);
  texts->addWidget(detail);
  texts->addWidget(issueRow_);
  row->addLayout(texts, 1);
  row->addSpacing(12);

  auto* sizes = new QVBoxLayout;
  sizes->setSpacing(7);
  size_ = makeLabel(QString(), style::Font::headline, this);
  caption_ = makeLabel(owned ? texts::manualReview : texts::estimate, style::Font::caption, this, Tone::secondary);
  size_->setAlignment(Qt::AlignRight);
  caption_->setAlignment(Qt::AlignRight);
  growth_ = makeLabel(QString(), style::Font::caption, this, Tone::secondary);
  growth_->setAlignment(Qt::AlignRight);
  growth_->hide();
  sizes->addWidget(size_);
  sizes->addWidget(caption_);
  sizes->addWidget(growth_);
  sizes->addStretch(1);
  row->addLayout(sizes);
  // No size is known yet; rowSizeText() chooses what stands in its place.
  setSize(std::nullopt);
}

void CategoryRow::setChecked(bool checked) { check_->setChecked(checked); }
// The constructor leaves the box enabled, even for an owner-managed category, so the owner has to
// pass the tickable state in.
void CategoryRow::setTickable(bool tickable) { check_->setEnabled(tickable); }
void CategoryRow::setSize(std::optional<std::int64_t> size) { size_->setText(shownText(rowSizeText(size))); }

void CategoryRow::setIssue(const std::optional<std::string>& issue) {
  issue_->setText(issue ? shownText(*issue) : QString());
  issueRow_->setVisible(issue.has_value());
}

void CategoryRow::setGrowth(const std::string& text) {
  growth_->setText(QString::fromStdString(text));
  growth_->setVisible(!text.empty());
}

// isVisible() would be false while the window itself is not shown; isHidden() tells whether the
// issue row was hidden on its own.
bool CategoryRow::issueShown() const { return !issueRow_->isHidden(); }

}  // namespace orvane
