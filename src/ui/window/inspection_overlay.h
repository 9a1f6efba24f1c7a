#pragma once

// Shown over the window's content while the coordinator inspects or cleans and no plan is on
// screen: progress, the coordinator's status, and "Cancel inspection" while not executing.

#include <QFrame>

class QLabel;
class QPushButton;

namespace orvane {

class CleanupCoordinator;

class InspectionOverlay final : public QFrame {
  Q_OBJECT

 public:
  InspectionOverlay(CleanupCoordinator& coordinator, QWidget* parent);

  QLabel* statusLabel() const { return status_; }
  QLabel* noteLabel() const { return note_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  void place();

  CleanupCoordinator& coordinator_;
  QLabel* status_;
  QLabel* note_;
  QPushButton* cancel_;
};

}  // namespace orvane
