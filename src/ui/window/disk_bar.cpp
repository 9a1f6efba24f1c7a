#include "ui/window/disk_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "buildfiles/build_state.h"
#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/window/drive_gauge.h"

namespace orvane {

void checkAgain(AppState& state, BuildState& builds) {
  state.refresh();
  state.measureTargets();
  if (!state.stack().empty()) state.reload();
  if (!builds.scanning() && !builds.working()) builds.scan();
}

DiskBar::DiskBar(AppState& state, BuildState& builds, std::function<void()> onTrash, QWidget* parent)
    : QFrame(parent), state_(state), builds_(builds) {
  setObjectName(QStringLiteral("diskBar"));
  style::fillBackground(*this, palette().color(QPalette::Base));
  setFrameShape(QFrame::StyledPanel);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(6);
  gaugeRow_ = new QHBoxLayout;
  gaugeRow_->setSpacing(24);
  column->addLayout(gaugeRow_);

  auto* controls = new QHBoxLayout;
  controls->setSpacing(6);
  auto* sparkles = new QLabel(this);
  const int side = fontMetrics().height();
  sparkles->setPixmap(symbols::icon(symbols::Symbol::sparkles).pixmap(side, side));
  status_ = makeLabel(QString(), style::Font::callout, this);
  status_->setWordWrap(true);  // read in full beside the buttons, even at the smallest width
  checked_ = makeLabel(QString(), style::Font::caption, this, Tone::tertiary);
  trash_ = new QPushButton(symbols::icon(symbols::Symbol::trash), shownText(texts::trashButton), this);
  checkAgain_ = new QPushButton(symbols::icon(symbols::Symbol::refresh), shownText(texts::checkAgain), this);
  for (QPushButton* button : {trash_, checkAgain_}) button->setAutoDefault(false);
  controls->addWidget(sparkles);
  controls->addWidget(status_, 1);
  controls->addWidget(checked_);
  controls->addSpacing(2);
  controls->addWidget(trash_);
  controls->addWidget(checkAgain_);
  column->addLayout(controls);

  connect(trash_, &QPushButton::clicked, this, [onTrash = std::move(onTrash)] { onTrash(); });
  connect(checkAgain_, &QPushButton::clicked, this, [this] { checkAgain(state_, builds_); });
  connect(&state_, &AppState::drivesChanged, this, &DiskBar::rebuildGauges);
  connect(&state_, &AppState::lastCheckedChanged, this, &DiskBar::updateChecked);
  connect(&builds_, &BuildState::scanningChanged, this, &DiskBar::updateStatus);
  connect(&builds_, &BuildState::lastScanChanged, this, &DiskBar::updateStatus);
  rebuildGauges();
  updateStatus();
  updateChecked();
}

void DiskBar::rebuildGauges() {
  const auto& drives = state_.drives();
  // Drives are few; gauges are kept when the list only changes figures.
  while (gauges_.size() > drives.size()) {
    delete gauges_.back();
    gauges_.pop_back();
  }
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (i < gauges_.size()) {
      gauges_[i]->setDrive(drives[i]);
    } else {
      gauges_.push_back(new DriveGauge(drives[i], this));
      gaugeRow_->addWidget(gauges_.back(), 1, Qt::AlignTop);
    }
  }
}

void DiskBar::updateStatus() {
  const bool checking = builds_.scanning() && !builds_.lastScan();
  status_->setText(shownText(checking ? texts::checkingDrives : texts::estimatesNote));
  status_->setFont(style::font(style::Font::callout, font(), checking ? QFont::Normal : QFont::DemiBold));
  status_->setPalette(palette());
  setTone(*status_, checking ? Tone::secondary : Tone::primary);
}

void DiskBar::updateChecked() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(state_.lastChecked().time_since_epoch()).count();
  const QTime time = QDateTime::fromSecsSinceEpoch(seconds).time();
  checked_->setText(shownText(texts::checkedAt(QLocale().toString(time, QLocale::ShortFormat).toStdString())));
}

}  // namespace orvane
