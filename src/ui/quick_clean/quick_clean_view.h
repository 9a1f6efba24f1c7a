#pragma once

// The "Cache review" tab: the bulk categories with their sizes and boxes, the owner-managed
// ones in a collapsed group, the system storage when the user turned it on, the banners, and
// the selection bar that starts the review. The categories the state leaves out on this
// machine have no row shown.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/records.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class Access;
class AppState;
class CategoryRow;
class IgnoreList;
class ResultBanner;
class RunningBanner;
class SystemRow;

class QuickCleanView final : public QWidget {
  Q_OBJECT

 public:
  // `onPutBack` gets the last cleanup's moved items, as it recorded them, at the click.
  QuickCleanView(AppState& state, Access& access, IgnoreList& ignores, std::function<void()> onEmpty,
                 std::function<void(std::vector<MovedItem>)> onPutBack, QWidget* parent = nullptr);

  CategoryRow* row(const std::string& id) const;
  const std::vector<CategoryRow*>& rows() const { return rows_; }
  RunningBanner* runningBanner() const { return running_; }
  ResultBanner* resultBanner() const { return result_; }
  QToolButton* otherToggle() const { return otherToggle_; }
  QWidget* otherGroup() const { return otherGroup_; }
  // The system storage heading and rows, hidden while there are none.
  QWidget* systemGroup() const { return systemGroup_; }
  const std::vector<SystemRow*>& systemRows() const { return systemRows_; }
  QLabel* countLabel() const { return count_; }
  QPushButton* clearButton() const { return clear_; }
  QPushButton* reviewButton() const { return review_; }
  // The menu of the category last asked for one (open while it shows).
  QMenu* menu() const { return menu_; }
  void showMenu(const std::string& id, const QPoint& globalPos);

 private:
  void updateSelection();
  void updateSizes();
  void updateTickable();
  // Rows of categories this machine cannot have (see AppState::hiddenTargets) and of ignored
  // ones are left out; an ignored category is never selected.
  void updateHidden();
  void updateResult();
  void updateSystem();

  AppState& state_;
  IgnoreList& ignores_;
  QPointer<QMenu> menu_;
  std::function<void()> onEmpty_;
  std::function<void(std::vector<MovedItem>)> onPutBack_;
  std::vector<CategoryRow*> rows_;
  std::vector<QWidget*> separators_;  // the line above each row; none in the owner-managed group
  RunningBanner* running_;
  ResultBanner* result_ = nullptr;
  QVBoxLayout* bannerSlot_;
  QToolButton* otherToggle_;
  QWidget* otherGroup_;
  QWidget* systemGroup_;
  QVBoxLayout* systemList_;
  std::vector<SystemRow*> systemRows_;
  QLabel* count_;
  QPushButton* clear_;
  QPushButton* review_;
};

}  // namespace orvane
