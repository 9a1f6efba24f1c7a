#pragma once

// "Recently Moved": what the program moved that is still in the Trash, newest first, each
// with its own "Put back…", and what the last put back came to. Window-modal, like Folder
// Access; the list is read again each time it opens and after each put back.

#include <QDialog>
#include <functional>

#include "core/records.h"

class QLabel;
class QListView;
class QPushButton;

namespace orvane {

class AppState;
class CleanupCoordinator;
class MovedModel;
struct PutBackResult;

class MovedSheet final : public QDialog {
  Q_OBJECT

 public:
  // `putBack` is asked to put back one item (it confirms first).
  MovedSheet(AppState& state, CleanupCoordinator& coordinator, std::function<void(MovedItem)> putBack,
             QWidget* parent);

  MovedModel& model() const { return *model_; }
  QListView* list() const { return list_; }
  QLabel* emptyLabel() const { return empty_; }
  QLabel* outcomeLabel() const { return outcome_; }
  QLabel* refusedLabel() const { return refused_; }
  QWidget* refusedArea() const { return refusedArea_; }
  QPushButton* doneButton() const { return done_; }

 private:
  void showItems();
  void showOutcome(const PutBackResult& result);

  AppState& state_;
  MovedModel* model_;
  QListView* list_;
  QLabel* empty_;
  QLabel* outcome_;
  QLabel* refused_;
  QWidget* refusedArea_;
  QPushButton* done_;
};

}  // namespace orvane
