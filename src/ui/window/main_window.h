#pragma once

// The main window: sidebar, header, disk bar, the access card and the chosen tab, with the
// inspection overlay, the review sheet, the Trash explanation, the folder access sheet, the
// recently moved sheet and the put-back question presented over it. Opens on tab 1.

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include "core/records.h"
#include "ui/access/access_sheet.h"
#include "ui/moved/moved_sheet.h"
#include "ui/review/review_sheet.h"
#include "ui/window/window_models.h"

class QAction;
class QLabel;
class QStackedWidget;

namespace orvane {

class AccessCard;
class BuildFilesView;
class ExploreView;
class IgnoreList;
class DiskBar;
class InspectionOverlay;
class QuickCleanView;
class Sidebar;

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(WindowModels models, QWidget* parent = nullptr);
  ~MainWindow() override;

  int tab() const { return tab_; }
  void setTab(int tab);
  void showTrashAlert();
  void showAccessSheet();
  void showMovedSheet();
  // Asks, window-modal over `over`, before putting the items back; nothing while busy.
  // `ofLastResult` when they are what the last cleanup moved.
  void confirmPutBack(std::vector<MovedItem> items, bool ofLastResult, QWidget* over);
  void notNow();

  Sidebar* sidebar() const { return sidebar_; }
  QWidget* contentRow() const { return row_; }
  DiskBar* diskBar() const { return diskBar_; }
  AccessCard* accessCard() const { return card_; }
  InspectionOverlay* overlay() const { return overlay_; }
  QuickCleanView* quickClean() const { return quickClean_; }
  BuildFilesView* buildFiles() const { return buildFiles_; }
  ExploreView* explore() const { return explore_; }
  IgnoreList& ignores() const { return *ignores_; }
  ReviewSheet* reviewSheet() const { return sheet_; }
  AccessSheet* accessSheet() const { return accessSheet_; }
  QMessageBox* trashAlert() const { return trashAlert_; }
  MovedSheet* movedSheet() const { return movedSheet_; }
  QMessageBox* putBackQuestion() const { return putBackQuestion_; }
  QAction* accessAction() const { return accessAction_; }
  QAction* movedAction() const { return movedAction_; }

 signals:
  void preferencesRequested();
  // The program decides how to quit: a running cleanup is waited for.
  void quitRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildDetail();
  void placeToolButtons();
  void followPlan();
  void followBusy(bool busy);
  void returnFocus();
  void scheduleCardUpdate();
  void updateCard();

  WindowModels models_;
  IgnoreList* ignores_;  // what the user asked not to see suggested, shared by the views
  int tab_ = 1;
  bool cardUpdateQueued_ = false;
  QWidget* row_ = nullptr;
  Sidebar* sidebar_ = nullptr;
  QLabel* headerTitle_ = nullptr;
  QLabel* headerSubtitle_ = nullptr;
  DiskBar* diskBar_ = nullptr;
  AccessCard* card_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QuickCleanView* quickClean_ = nullptr;
  BuildFilesView* buildFiles_ = nullptr;
  ExploreView* explore_ = nullptr;
  InspectionOverlay* overlay_ = nullptr;
  QAction* accessAction_ = nullptr;
  QAction* movedAction_ = nullptr;
  QPointer<ReviewSheet> sheet_;
  // The control that had the focus when a review took the row (the review button): it gets
  // the focus back when the review ends, with its ring when the sheet was left by keyboard.
  QPointer<QWidget> reviewOpener_;
  bool sheetLeftByKeyboard_ = false;
  QPointer<AccessSheet> accessSheet_;
  QPointer<QMessageBox> trashAlert_;
  QPointer<MovedSheet> movedSheet_;
  QPointer<QMessageBox> putBackQuestion_;
};

}  // namespace orvane
