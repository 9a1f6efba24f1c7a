#pragma once

// The sheet in which the user decides about one plan: every item that passed with its own
// include box, every blocked path with its reason, the warning, and the acknowledgement
// without which nothing moves. Window-modal, opened without a nested event loop. Move is
// never the default button, so Return cannot move anything. However it goes away, it cancels
// the review exactly once, unless a cleanup is executing or the plan is already gone.

#include <QDialog>
#include <functional>
#include <string>

#include "cleanup/cleanup_plan.h"

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;

namespace orvane {

class CleanupCoordinator;
class ReviewModel;

class ReviewSheet final : public QDialog {
  Q_OBJECT

 public:
  ReviewSheet(const CleanupPlan& plan, CleanupCoordinator& coordinator,
              std::function<void(const std::string&)> reveal, QWidget* parent);

  const Uuid& planID() const { return planID_; }
  // The coordinator dropped the plan (confirmed, cancelled elsewhere): close without cancelling.
  void planGone();

  ReviewModel& model() const { return *model_; }
  QListView* list() const { return list_; }
  QCheckBox* acknowledgement() const { return acknowledgement_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* moveButton() const { return move_; }
  QLabel* countsLabel() const { return counts_; }
  QLabel* selectionLabel() const { return selection_; }

  void reject() override;
  // Left with Escape, or with the keyboard used inside it: the window shows where the focus
  // returns.
  bool leftByKeyboard() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void updateBottom();
  void move();

  CleanupCoordinator& coordinator_;
  Uuid planID_;
  bool finished_ = false;
  bool escaped_ = false;
  ReviewModel* model_;
  QListView* list_;
  QLabel* counts_;
  QCheckBox* acknowledgement_;
  QLabel* acknowledgementText_ = nullptr;
  QLabel* selection_;
  QPushButton* cancel_;
  QPushButton* move_;
};

}  // namespace orvane
