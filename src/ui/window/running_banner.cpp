/*
 * Shows an orange warning row that setApps() fills and reveals for a non-empty list of
 * applications, and empties and hides for an empty one.
 */
#include "ui/window/running_banner.h"

#include <QHBoxLayout>
#include <QLabel>

#include "cleanup/shown_text.h"
#include "ui/look/style.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"

namespace orvane {

RunningBanner::RunningBanner(QWidget* parent) : QFrame(parent), text_(new QLabel(this)) {
  style::fillBackground(*this, style::withAlpha(style::orange(), 0.1));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* icon = new QLabel(this);
  const int side = fontMetrics().height();
  icon->setPixmap(symbols::icon(symbols::Symbol::warning).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  text_->setWordWrap(true);
  style::setFont(*text_, style::Font::callout);
  style::setTextColour(*text_, style::orange());
  layout->addWidget(icon);
  layout->addWidget(text_, 1);
  // Starts hidden, so the layout around it gives it no room before the first setApps() call with a
  // name in it.
  setVisible(false);
}

void RunningBanner::setApps(const std::vector<std::string>& apps) {
  // The text is cleared too, so text() is empty whenever the last list was.
  text_->setText(apps.empty() ? QString() : shownText(texts::runningAppsText(apps)));
  setVisible(!apps.empty());
}

QString RunningBanner::text() const { return text_->text(); }

}  // namespace orvane
