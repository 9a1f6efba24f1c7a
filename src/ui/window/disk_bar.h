#pragma once

// One gauge per drive with what it grew by and what its Trash holds below it, the scan status, when the drives were last checked, and the Trash and
// "Check again" buttons.

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace orvane {

class AppState;
class BuildState;
class DriveGauge;
class TrashLine;

// Refreshes drives and sizes, the Explore folder when one is open, and starts a build scan
// unless one is running or a cleanup is at work.
void checkAgain(AppState& state, BuildState& builds);

class DiskBar final : public QFrame {
  Q_OBJECT

 public:
  // `onTrash` answers the "Trash" button; `onDriveTrash` is given the Trash folder of a drive
  // whose line below the gauge was clicked.
  DiskBar(AppState& state, BuildState& builds, std::function<void()> onTrash,
          std::function<void(const std::string& folder)> onDriveTrash, QWidget* parent = nullptr);

  std::vector<DriveGauge*> gauges() const { return gauges_; }
  std::vector<TrashLine*> trashLines() const { return trashLines_; }
  std::vector<QLabel*> growthLabels() const { return growthLabels_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* checkedLabel() const { return checked_; }
  QToolButton* trashButton() const { return trash_; }
  QToolButton* checkAgainButton() const { return checkAgain_; }

 private:
  void rebuildGauges();
  void updateStatus();
  void updateChecked();

  AppState& state_;
  BuildState& builds_;
  QHBoxLayout* gaugeRow_;
  std::function<void(const std::string& folder)> onDriveTrash_;
  std::vector<QWidget*> columns_;  // one per drive: its gauge, growth and Trash line
  std::vector<DriveGauge*> gauges_;
  std::vector<TrashLine*> trashLines_;
  std::vector<QLabel*> growthLabels_;
  QLabel* status_;
  QLabel* checked_;
  QToolButton* trash_;
  QToolButton* checkAgain_;
};

}  // namespace orvane
