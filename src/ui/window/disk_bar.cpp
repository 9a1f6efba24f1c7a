/*
 * Shows the drives' gauges in a row above a line with the scan status, the time of the last check
 * and two buttons. The bar keeps no figures of its own: signals from the app state and the build
 * state trigger one of three update methods, and each reads the current values afresh. Clicks go
 * the other way, to the callbacks given at construction or to checkAgain, whose results come back
 * through those same signals.
 */
#include "ui/window/disk_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include "buildfiles/build_state.h"
#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/window/drive_gauge.h"
#include "ui/window/trash_line.h"

namespace orvane {

void checkAgain(AppState& state, BuildState& builds) {
  state.refresh();
  state.measureTargets();
  if (!state.stack().empty()) state.reload();
  // Scanning and working are both tested because either one rules out a new scan; the drive and
  // size refreshes above happen regardless.
  if (!builds.scanning() && !builds.working()) builds.scan();
}

// Builds the fixed widgets first and connects the signals next; the gauges depend on the drive
// list and are left to rebuildGauges.
DiskBar::DiskBar(AppState& state, BuildState& builds, std::function<void()> onTrash,
                 std::function<void(const std::string& folder)> onDriveTrash, QWidget* parent)
    : QFrame(parent), state_(state), builds_(builds), onDriveTrash_(std::move(onDriveTrash)) {
  setObjectName(QStringLiteral("diskBar"));
  style::fillBackground(*this, palette().color(QPalette::Base));
  setFrameShape(QFrame::StyledPanel);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 5, 8, 5);
  column->setSpacing(3);
  // Stays empty here; rebuildGauges adds one column per drive, so the row has to exist before its
  // first call.
  gaugeRow_ = new QHBoxLayout;
  gaugeRow_->setSpacing(24);
  column->addLayout(gaugeRow_);

  auto* controls = new QHBoxLayout;
  controls->setSpacing(3);
  auto* sparkles = new QLabel(this);
  const int side = fontMetrics().height();
  sparkles->setPixmap(symbols::icon(symbols::Symbol::sparkles).pixmap(side, side));
  status_ = makeLabel(QString(), style::Font::callout, this);
  // Wraps only where the window is too narrow for it beside the buttons.
  status_->setWordWrap(true);
  checked_ = makeLabel(QString(), style::Font::caption, this, Tone::tertiary);
  // Tool buttons are as wide as icon and word (push buttons are at least 80 pixels here): at
  // the window's smallest width the status sentence keeps one line beside them.
  trash_ = new QToolButton(this);
  trash_->setIcon(symbols::icon(symbols::Symbol::trash));
  trash_->setText(shownText(texts::trashButton));
  checkAgain_ = new QToolButton(this);
  checkAgain_->setIcon(symbols::icon(symbols::Symbol::refresh));
  checkAgain_->setText(shownText(texts::checkAgain));
  for (QToolButton* button : {trash_, checkAgain_}) {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize({side, side});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  controls->addWidget(sparkles);
  // The stretch gives the status all spare width, which keeps the time and the buttons at the
  // right edge.
  controls->addWidget(status_, 1);
  controls->addWidget(checked_);
  controls->addWidget(trash_);
  controls->addWidget(checkAgain_);
  column->addLayout(controls);

  // Moved into the connection, as nothing else needs it. The drive callback is a member instead,
  // because Trash lines are created whenever a drive is added.
  connect(trash_, &QToolButton::clicked, this, [onTrash = std::move(onTrash)] { onTrash(); });
  connect(checkAgain_, &QToolButton::clicked, this, [this] { checkAgain(state_, builds_); });
  connect(&state_, &AppState::drivesChanged, this, &DiskBar::rebuildGauges);
  // The growth text compares with the previous measurement, so it can change while the drives
  // themselves do not.
  connect(&state_, &AppState::previousMeasurementsChanged, this, &DiskBar::rebuildGauges);
  connect(&state_, &AppState::lastCheckedChanged, this, &DiskBar::updateChecked);
  connect(&builds_, &BuildState::scanningChanged, this, &DiskBar::updateStatus);
  connect(&builds_, &BuildState::lastScanChanged, this, &DiskBar::updateStatus);
  // The signals report later changes only, so the first contents are filled in by hand.
  rebuildGauges();
  updateStatus();
  updateChecked();
}

// The four vectors run in parallel: index i is the same drive in each, and they must grow and
// shrink together. Columns belong to positions, not to drives: when A, B, C becomes A, C, the
// third column is deleted and the second one now shows C.
void DiskBar::rebuildGauges() {
  const auto& drives = state_.drives();
  // Drives are few; gauges are kept when the list only changes figures.
  while (columns_.size() > drives.size()) {
    // Deletes the gauge, Trash line and growth label too, as they are the column's children; their
    // pointers are only dropped from the vectors below.
    delete columns_.back();
    columns_.pop_back();
    gauges_.pop_back();
    trashLines_.pop_back();
    growthLabels_.pop_back();
  }
  for (std::size_t i = 0; i < drives.size(); ++i) {
    // True only for a drive beyond the existing columns. Each pass adds one column, so the sizes
    // stay in step: with 1 column and 3 drives, i = 1 and i = 2 each create one.
    if (i == columns_.size()) {
      auto* column = new QWidget(this);
      auto* layout = new QVBoxLayout(column);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(3);
      gauges_.push_back(new DriveGauge(drives[i], column));
      // Capturing the bar is sound because the line is its descendant and is destroyed with it.
      trashLines_.push_back(new TrashLine([this](const std::string& folder) { onDriveTrash_(folder); }, column));
      growthLabels_.push_back(makeLabel(QString(), style::Font::caption, column, Tone::secondary));
      layout->addWidget(gauges_.back());
      layout->addWidget(growthLabels_.back(), 0, Qt::AlignLeft);
      layout->addWidget(trashLines_.back(), 0, Qt::AlignLeft);
      // Takes up spare height below, so the gauge, growth and Trash lines stay together at the
      // top.
      layout->addStretch(1);
      columns_.push_back(column);
      gaugeRow_->addWidget(column, 1, Qt::AlignTop);
    }
    // Runs for new and kept columns alike, since a kept one may now stand for another drive.
    gauges_[i]->setDrive(drives[i]);
    trashLines_[i]->setTrash(drives[i].trash);
    const std::string growth =
        changeText(state_.previousMeasurement(driveGrowthKey(drives[i].url)), usedSpace(drives[i].info));
    growthLabels_[i]->setText(QString::fromStdString(growth));
    // A hidden label takes no room in the layout, so a drive without growth text leaves no blank
    // line.
    growthLabels_[i]->setVisible(!growth.empty());
  }
}

void DiskBar::updateStatus() {
  // Only a scan with no earlier result counts as checking; when a later scan runs, the estimates
  // note stays in place.
  const bool checking = builds_.scanning() && !builds_.lastScan();
  status_->setText(shownText(checking ? texts::checkingDrives : texts::estimatesNote));
  status_->setFont(style::font(style::Font::callout, font(), checking ? QFont::Normal : QFont::DemiBold));
  // Starts again from the bar's own palette, so the tone set next does not build on the one from
  // an earlier call.
  status_->setPalette(palette());
  setTone(*status_, checking ? Tone::secondary : Tone::primary);
}

// Cuts the time point to whole seconds and converts it to local time. Only the time of day is
// kept, in the locale's short format, so a check made on an earlier day shows no date.
void DiskBar::updateChecked() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(state_.lastChecked().time_since_epoch()).count();
  const QTime time = QDateTime::fromSecsSinceEpoch(seconds).time();
  checked_->setText(shownText(texts::checkedAt(QLocale().toString(time, QLocale::ShortFormat).toStdString())));
}

}  // namespace orvane
