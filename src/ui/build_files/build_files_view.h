#pragma once

// The "Project files" tab: the locations as chips, the scan's issues, the search and filter
// over the findings, and the bar that selects and starts the review. Everything it changes
// goes through the build state.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ui/widgets/disclosure.h"
#include "ui/window/window_models.h"

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class DropZone;
class FindingDelegate;
class FindingsFilter;
class FindingsModel;
class IgnoreList;
class LocationChip;
class LocationProbe;
class ResultBanner;
class RowListView;
class RunningBanner;

// The review button stays off while a scan or cleanup runs, with nothing selected, or while
// the selection's known size is below one byte.
bool reviewButtonEnabled(bool scanning, bool working, std::size_t selected, std::int64_t selectedBytes);

// The drop hint is shown only when it fits whole after the chips in the strip: the strip
// scrolls sideways, and a hint pushed past its edge would be cut mid-sentence.
bool dropHintFits(int chipsWidth, int hintWidth, int spacing, int stripWidth);

// Where the chip strip scrolls to when one of its arrows is pressed: just far enough that the
// next chip that way (cut at the edge or past it) shows whole. `spans` are the chips' left and
// right edges in the strip, left to right; the offset is clamped to 0…maxOffset.
int chipStripStep(const std::vector<std::pair<int, int>>& spans, int offset, int viewWidth, int maxOffset,
                  bool forward);

class BuildFilesView final : public QWidget {
  Q_OBJECT

 public:
  BuildFilesView(WindowModels models, IgnoreList& ignores, std::function<void()> onEmpty, QWidget* parent = nullptr);
  ~BuildFilesView() override;

  const std::vector<LocationChip*>& chips() const { return chips_; }
  QLabel* dropHint() const { return dropHint_; }
  // The row of the location chips, lit while a drag of folders is over the view.
  DropZone* locationsRow() const { return locations_; }
  QScrollArea* chipStrip() const { return chipStrip_; }
  QToolButton* stripArrow(bool forward) const { return forward ? stripForward_ : stripBack_; }
  bool dropHover() const { return dropHover_; }
  QLabel* issuesLabel() const { return issues_; }
  QToolButton* issuesToggle() const { return issuesDisclosure_.toggle; }
  QPlainTextEdit* issuesList() const { return issuesDisclosure_.lines; }
  QLineEdit* searchField() const { return search_; }
  QPushButton* filterButton(int segment) const;
  QComboBox* orderBox() const { return order_; }
  QPushButton* unchangedButton() const { return unchanged_; }
  QLabel* ignoredLabel() const { return ignored_; }
  QPushButton* showIgnoredButton() const { return showIgnored_; }
  // The menu of the finding last asked for one (open while it shows).
  QMenu* menu() const { return menu_; }
  void showMenu(const QByteArray& id, const QPoint& globalPos);
  QLabel* emptyTitle() const { return emptyTitle_; }
  QPushButton* findButton() const { return find_; }
  bool showsEmptyState() const;
  QLabel* noMatchLabel() const { return noMatch_; }
  RowListView* list() const { return list_; }
  FindingsFilter& filter() const { return *filter_; }
  FindingDelegate* delegate() const { return delegate_; }
  QWidget* progressRow() const { return progress_; }
  QLabel* statusLabel() const { return status_; }
  QPushButton* selectVisibleButton() const { return selectVisible_; }
  QPushButton* selectNoneButton() const { return selectNone_; }
  QPushButton* scanAgainButton() const { return scanAgain_; }
  QPushButton* reviewButton() const { return review_; }
  QPushButton* addFolderButton() const { return addFolder_; }
  QPushButton* resetButton() const { return reset_; }
  ResultBanner* resultBanner() const { return result_; }
  LocationProbe& probe() const { return *probe_; }

  // Whether a row shows as visible: the finding's id in the filtered list.
  std::vector<QByteArray> visibleIds() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* buildLocations();
  QWidget* buildStripArrows(QWidget* box);
  QWidget* buildIssues();
  QWidget* buildSearch();
  QWidget* buildEmptyState();
  QWidget* buildBottomBar();
  QWidget* buildIgnoredLine(QWidget* page);
  void rowClicked(const QByteArray& id, int part);
  void toggle(const QByteArray& id);
  void setDropHover(bool hover);
  void fitDropHint();
  void updateStripArrows();
  void updateChips();
  void updateChipFacts();
  void updateChipGrowth();
  void updateIssues();
  void updateContent();
  void updateBottom();
  void updateResult();
  void updateIgnored();

  WindowModels models_;
  IgnoreList& ignores_;
  std::function<void()> onEmpty_;
  bool dropHover_ = false;
  FindingsModel* model_;
  FindingsFilter* filter_;
  LocationProbe* probe_;
  RunningBanner* running_;
  QVBoxLayout* bannerSlot_;
  ResultBanner* result_ = nullptr;
  QPushButton* addFolder_ = nullptr;
  QPushButton* reset_ = nullptr;
  DropZone* locations_ = nullptr;
  QScrollArea* chipStrip_ = nullptr;
  QWidget* stripArrows_ = nullptr;
  QToolButton* stripBack_ = nullptr;
  QToolButton* stripForward_ = nullptr;
  QHBoxLayout* chipRow_ = nullptr;
  std::vector<LocationChip*> chips_;
  QLabel* dropHint_ = nullptr;
  QWidget* issuesBox_ = nullptr;
  QLabel* issues_ = nullptr;
  Disclosure issuesDisclosure_{};
  QLineEdit* search_ = nullptr;
  QButtonGroup* segments_ = nullptr;
  QComboBox* order_ = nullptr;
  QPointer<QMenu> menu_;
  QWidget* ignoredLine_ = nullptr;
  QLabel* ignored_ = nullptr;
  QPushButton* showIgnored_ = nullptr;
  QPushButton* unchanged_ = nullptr;
  QStackedWidget* content_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QPushButton* find_ = nullptr;
  QLabel* noMatch_ = nullptr;
  RowListView* list_ = nullptr;
  FindingDelegate* delegate_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* buttons_ = nullptr;
  QPushButton* selectVisible_ = nullptr;
  QPushButton* selectNone_ = nullptr;
  QPushButton* scanAgain_ = nullptr;
  QPushButton* review_ = nullptr;
};

}  // namespace orvane
