#pragma once

// One gauge per drive, the scan status, when the drives were last checked, and the Trash and
// "Check again" buttons.

#include <QFrame>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orvane {

class AppState;
class BuildState;
class DriveGauge;

// Refreshes drives and sizes, the Explore folder when one is open, and starts a build scan
// unless one is running or a cleanup is at work.
void checkAgain(AppState& state, BuildState& builds);

class DiskBar final : public QFrame {
  Q_OBJECT

 public:
  DiskBar(AppState& state, BuildState& builds, std::function<void()> onTrash, QWidget* parent = nullptr);

  std::vector<DriveGauge*> gauges() const { return gauges_; }
  QLabel* statusLabel() const { return status_; }
  QLabel* checkedLabel() const { return checked_; }
  QPushButton* trashButton() const { return trash_; }
  QPushButton* checkAgainButton() const { return checkAgain_; }

 private:
  void rebuildGauges();
  void updateStatus();
  void updateChecked();

  AppState& state_;
  BuildState& builds_;
  QHBoxLayout* gaugeRow_;
  std::vector<DriveGauge*> gauges_;
  QLabel* status_;
  QLabel* checked_;
  QPushButton* trash_;
  QPushButton* checkAgain_;
};

}  // namespace orvane
