#pragma once

// The "Explore folders" tab: a start screen until a folder is chosen, then the breadcrumb,
// the folder's entries with sizes and verdicts, and the Trash panel. Navigation and reviews
// go through the app state; every row action names its entry by path bytes.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/widgets/disclosure.h"
#include "ui/window/window_models.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class EntriesModel;
class EntryDelegate;
class RowListView;
class TrashPanel;

// The crumb titles of a stack: "Home" for the home folder, else the folder's name.
std::vector<QString> crumbTitles(const std::vector<std::string>& stack);

class ExploreStart final : public QWidget {
  Q_OBJECT

 public:
  explicit ExploreStart(QWidget* parent = nullptr);
  void setHover(bool hover);
  bool hover() const { return hover_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool hover_ = false;
};

class ExploreView final : public QWidget {
  Q_OBJECT

 public:
  ExploreView(WindowModels models, QWidget* parent = nullptr);

  bool showsStart() const;
  ExploreStart* start() const { return start_; }
  QPushButton* scanHomeButton() const { return scanHome_; }
  QPushButton* scanXcodeButton() const { return scanXcode_; }
  QPushButton* chooseButton() const { return choose_; }
  QToolButton* houseButton() const { return house_; }
  std::vector<QToolButton*> crumbs() const { return crumbs_; }
  QLabel* totalLabel() const { return total_; }
  QLabel* issueLabel() const { return issue_; }
  QLabel* resultLabel() const { return result_; }
  QToolButton* blockedToggle() const { return blocked_.toggle; }
  QPlainTextEdit* blockedList() const { return blocked_.lines; }
  RowListView* list() const { return list_; }
  EntriesModel& model() const { return *model_; }
  EntryDelegate* delegate() const { return delegate_; }
  TrashPanel* trashPanel() const { return trash_; }
  QMenu* menu() const { return menu_; }

  // The row actions, by path bytes.
  void enter(const QByteArray& id);
  void review(const QByteArray& id);
  void showMenu(const QByteArray& id, const QPoint& globalPos);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildStart();
  QWidget* buildBrowser();
  bool homeGranted();
  void updateStack();
  void updateTotal();
  void updateIssue();
  void updateResult();

  WindowModels models_;
  EntriesModel* model_;
  QStackedWidget* pages_;
  ExploreStart* start_ = nullptr;
  QPushButton* scanHome_ = nullptr;
  QPushButton* scanXcode_ = nullptr;
  QPushButton* choose_ = nullptr;
  QToolButton* house_ = nullptr;
  QHBoxLayout* crumbRow_ = nullptr;
  std::vector<QToolButton*> crumbs_;
  std::vector<QWidget*> crumbParts_;
  QProgressBar* spinner_ = nullptr;
  QLabel* total_ = nullptr;
  QWidget* issueRow_ = nullptr;
  QLabel* issue_ = nullptr;
  QWidget* resultBox_ = nullptr;
  QLabel* result_ = nullptr;
  Disclosure blocked_{};
  RowListView* list_ = nullptr;
  EntryDelegate* delegate_ = nullptr;
  TrashPanel* trash_ = nullptr;
  QPointer<QMenu> menu_;
};

}  // namespace orvane
