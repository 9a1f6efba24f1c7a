/*
 * Builds a window-modal dialog whose two lists mirror the access roots and the ignore list, with
 * buttons that ask those services for changes. The constructor lays everything out, connects the
 * signals and then fills both lists once. A click on a row's button changes no row directly: it
 * calls Access or IgnoreList, and their change signals lead to rebuildRows or rebuildIgnored,
 * which drop the old rows and make new ones. rows_ and ignoredRows_ pair each path or id with its
 * button, so dropRows can find the row widget through the button's parent. The login switch
 * follows AppState in the same way.
 */
#include "ui/access/access_sheet.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "services/access.h"
#include "services/app_state.h"
#include "services/ignore_list.h"
#include "quickclean/target_catalogue.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/row_check_box.h"
#include "ui/widgets/path_text.h"

namespace orvane {

namespace {

// A row of the sheet's lists: the symbol, the elided text, and a Remove button.
QPushButton* addRemovableRow(QVBoxLayout& list, symbols::Symbol symbol, const QString& text, QWidget* parent) {
  // The row widget owns the icon, label and button, and the button's direct parent is this row.
  // dropRows relies on that when it hides and deletes button->parentWidget().
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(row);
  icon->setPixmap(symbols::icon(symbol).pixmap(20, 20));
  auto* label = new ElidedLabel(row);
  label->setFullText(text);
  auto* remove = new QPushButton(shownText(texts::remove), row);
  remove->setAutoDefault(false);
  // Every row's button has the same caption, so a screen reader needs the row's text to tell one
  // from another.
  remove->setAccessibleDescription(text);
  layout->addWidget(icon);
  layout->addWidget(label, 1);
  layout->addWidget(remove);
  // The last item of the list is the stretch added in the constructor, so count() - 1 puts the row
  // just before it. With the empty label and the stretch there, count() is 2 and the first row
  // goes in at index 1. A list without that stretch would break the order.
  list.insertWidget(list.count() - 1, row);
  return remove;
}

// Old rows go later: a Remove button may be inside its own click.
void dropRows(std::vector<std::pair<std::string, QPushButton*>>& rows) {
  // Hiding takes the row out of the layout's space at once, although the widget lives until
  // control returns to the event loop. Replacement rows can therefore be added straight away
  // without the old ones showing beside them.
  for (auto& [value, button] : rows) {
    button->parentWidget()->hide();
    button->parentWidget()->deleteLater();
  }
  // The pointers must not outlive this call, since the buttons are already due for deletion.
  rows.clear();
}

}  // namespace

// The widgets have to exist before the rebuild calls at the end: rebuildRows uses list_, empty_
// and home_, and rebuildIgnored uses ignoredList_ and ignoredSection_ and sets the dialog's size.
AccessSheet::AccessSheet(AppState& state, Access& access, IgnoreList& ignores, QWidget* parent)
    : QDialog(parent), state_(state), access_(access), ignores_(ignores) {
  setObjectName(QStringLiteral("accessSheet"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(shownText(texts::accessSheetTitle));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  column->addWidget(makeLabel(texts::accessSheetTitle, style::Font::title2, this));
  QLabel* explanation = makeLabel(texts::accessSheetText, style::Font::body, this, Tone::secondary);
  explanation->setWordWrap(true);
  column->addWidget(explanation);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setMinimumHeight(160);
  auto* listWidget = new QWidget(scroll);
  listWidget->setBackgroundRole(QPalette::Base);
  listWidget->setAutoFillBackground(true);
  list_ = new QVBoxLayout(listWidget);
  list_->setContentsMargins(10, 8, 10, 8);
  list_->setSpacing(6);
  empty_ = makeLabel(texts::nothingYet, style::Font::body, listWidget, Tone::secondary);
  list_->addWidget(empty_);
  // Keeps the rows packed at the top, and marks the place before which addRemovableRow inserts.
  list_->addStretch(1);
  scroll->setWidget(listWidget);
  column->addWidget(scroll, 1);

  auto* adds = new QHBoxLayout;
  home_ = new QPushButton(shownText(texts::allowHomeFolder), this);
  add_ = new QPushButton(shownText(texts::addFolderOrDrive), this);
  adds->addWidget(home_);
  adds->addWidget(add_);
  adds->addStretch(1);
  column->addLayout(adds);

  ignoredSection_ = new QWidget(this);
  auto* ignoredColumn = new QVBoxLayout(ignoredSection_);
  ignoredColumn->setContentsMargins(0, 0, 0, 0);
  ignoredColumn->setSpacing(6);
  ignoredColumn->addWidget(makeLine(QFrame::HLine, ignoredSection_));
  QLabel* ignoredTitle = makeLabel(texts::notSuggested, style::Font::headline, ignoredSection_);
  ignoredColumn->addWidget(ignoredTitle);
  QLabel* ignoredText = makeLabel(texts::notSuggestedText, style::Font::callout, ignoredSection_, Tone::secondary);
  ignoredText->setWordWrap(true);
  ignoredColumn->addWidget(ignoredText);
  auto* ignoredScroll = new QScrollArea(ignoredSection_);
  ignoredScroll->setWidgetResizable(true);
  ignoredScroll->setMinimumHeight(100);
  auto* ignoredWidget = new QWidget(ignoredScroll);
  ignoredWidget->setBackgroundRole(QPalette::Base);
  ignoredWidget->setAutoFillBackground(true);
  ignoredList_ = new QVBoxLayout(ignoredWidget);
  ignoredList_->setContentsMargins(10, 8, 10, 8);
  ignoredList_->setSpacing(6);
  ignoredList_->addStretch(1);
  ignoredScroll->setWidget(ignoredWidget);
  ignoredColumn->addWidget(ignoredScroll, 1);
  column->addWidget(ignoredSection_, 1);
  column->addWidget(makeLine(QFrame::HLine, this));
  login_ = new OutlinedCheckBox(shownText(texts::openAtLoginSwitch), this);
  column->addWidget(login_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  done_ = new QPushButton(shownText(texts::done), this);
  bottom->addWidget(done_);
  column->addLayout(bottom);
  // Push buttons in a dialog become auto-default unless told otherwise, and Enter would then press
  // whichever of them has the focus. With that off, Done stays the default button.
  for (QPushButton* button : {home_, add_}) button->setAutoDefault(false);
  done_->setDefault(true);

  // The answer is not used here: a new grant reaches the list through rootsChanged.
  connect(home_, &QPushButton::clicked, this, [this] { access_.requestHome(); });
  connect(add_, &QPushButton::clicked, this, [this] { access_.choose(homeFolder(), Access::kChooseMessage); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  // clicked comes from the user's action and not from setChecked, so setting the box back to the
  // real status does not run this handler again.
  connect(login_, &QCheckBox::clicked, this, [this](bool on) {
    state_.setOpenAtLogin(on);
    // The switch shows the real status, which may have refused the change.
    login_->setChecked(state_.loginOn());
  });
  connect(&state_, &AppState::loginOnChanged, this, [this] { login_->setChecked(state_.loginOn()); });
  connect(&access_, &Access::rootsChanged, this, &AccessSheet::rebuildRows);
  connect(&ignores_, &IgnoreList::changed, this, &AccessSheet::rebuildIgnored);
  // The signals report later changes only, so the present state is read once by hand.
  login_->setChecked(state_.loginOn());
  rebuildRows();
  rebuildIgnored();
}

void AccessSheet::rebuildIgnored() {
  dropRows(ignoredRows_);
  QWidget* listWidget = ignoredList_->parentWidget();
  // The path is captured by value because takeBack can lead to changed and so to this method
  // again, while the click is still being handled.
  for (const std::string& path : ignores_.findings()) {
    QPushButton* remove = addRemovableRow(*ignoredList_, symbols::Symbol::folder, displayedPath(path), listWidget);
    connect(remove, &QPushButton::clicked, this, [this, path] { ignores_.takeBack(IgnoredKind::finding, path); });
    ignoredRows_.emplace_back(path, remove);
  }
  for (const std::string& id : ignores_.categories()) {
    // An id the catalogue does not know gives null; the row then shows the id itself, so it can
    // still be taken back.
    const Target* target = TargetCatalogue::find(id);
    QPushButton* remove =
        addRemovableRow(*ignoredList_, symbols::Symbol::package, shownText(target ? target->title : id), listWidget);
    connect(remove, &QPushButton::clicked, this, [this, id] { ignores_.takeBack(IgnoredKind::category, id); });
    ignoredRows_.emplace_back(id, remove);
  }
  // The section only while something is ignored; the sheet grows to hold it.
  const bool any = !ignoredRows_.empty();
  // Rows for findings and for categories both count here, so one ignored category is enough to
  // show the section.
  ignoredSection_->setVisible(any);
  // The size is fixed, so the user cannot resize the sheet: 560 by 640 with the section, 560 by
  // 460 without it. Each rebuild sets it again, which lets the sheet shrink when the last entry is
  // taken back.
  setFixedSize(560, any ? 640 : 460);
}

// Runs once from the constructor and again on each rootsChanged, also when the change came from
// one of its own Remove buttons.
void AccessSheet::rebuildRows() {
  dropRows(rows_);
  QWidget* listWidget = empty_->parentWidget();
  for (const std::string& root : access_.roots()) {
    QPushButton* remove = addRemovableRow(*list_, symbols::Symbol::folder, displayedPath(root), listWidget);
    // The grant this row was made for, whatever the list looks like when it is clicked.
    connect(remove, &QPushButton::clicked, this, [this, root] { access_.remove(root); });
    rows_.emplace_back(root, remove);
  }
  // Keyboard order follows the screen: the rows, then the buttons below them.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    setTabOrder(rows_[i].second, i + 1 < rows_.size() ? rows_[i + 1].second : home_);
  // The label stays in the layout the whole time and is shown or hidden, so it need not be made
  // again.
  empty_->setVisible(access_.roots().empty());
  // Asks the shared grants whether they contain the home folder, instead of looking for a row with
  // exactly that path.
  home_->setEnabled(!GrantedPaths::shared().contains(homeFolder()));
}

}  // namespace orvane
