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
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"

namespace orvane {

AccessSheet::AccessSheet(AppState& state, Access& access, QWidget* parent)
    : QDialog(parent), state_(state), access_(access) {
  setObjectName(QStringLiteral("accessSheet"));
  setWindowModality(Qt::WindowModal);
  setWindowTitle(shownText(texts::accessSheetTitle));
  setFixedSize(560, 460);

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
  column->addWidget(makeLine(QFrame::HLine, this));
  login_ = new QCheckBox(shownText(texts::openAtLoginSwitch), this);
  column->addWidget(login_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  done_ = new QPushButton(shownText(texts::done), this);
  bottom->addWidget(done_);
  column->addLayout(bottom);
  for (QPushButton* button : {home_, add_}) button->setAutoDefault(false);
  done_->setDefault(true);

  connect(home_, &QPushButton::clicked, this, [this] { access_.requestHome(); });
  connect(add_, &QPushButton::clicked, this, [this] { access_.choose(homeFolder(), Access::kChooseMessage); });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(login_, &QCheckBox::clicked, this, [this](bool on) {
    state_.setOpenAtLogin(on);
    // The switch shows the real status, which may have refused the change.
    login_->setChecked(state_.loginOn());
  });
  connect(&state_, &AppState::loginOnChanged, this, [this] { login_->setChecked(state_.loginOn()); });
  connect(&access_, &Access::rootsChanged, this, &AccessSheet::rebuildRows);
  login_->setChecked(state_.loginOn());
  rebuildRows();
}

void AccessSheet::rebuildRows() {
  // A Remove button may be inside its own click, so old rows go later.
  for (auto& [path, button] : rows_) {
    button->parentWidget()->hide();
    button->parentWidget()->deleteLater();
  }
  rows_.clear();
  QWidget* listWidget = empty_->parentWidget();
  for (const std::string& root : access_.roots()) {
    auto* row = new QWidget(listWidget);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(symbols::icon(symbols::Symbol::folder).pixmap(20, 20));
    auto* path = new ElidedLabel(row);
    path->setFullText(displayedPath(root));
    auto* remove = new QPushButton(shownText(texts::remove), row);
    remove->setAutoDefault(false);
    remove->setAccessibleDescription(displayedPath(root));
    layout->addWidget(icon);
    layout->addWidget(path, 1);
    layout->addWidget(remove);
    // The grant this row was made for, whatever the list looks like when it is clicked.
    connect(remove, &QPushButton::clicked, this, [this, root] { access_.remove(root); });
    list_->insertWidget(list_->count() - 1, row);
    rows_.emplace_back(root, remove);
  }
  // Keyboard order follows the screen: the rows, then the buttons below them.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    setTabOrder(rows_[i].second, i + 1 < rows_.size() ? rows_[i + 1].second : home_);
  empty_->setVisible(access_.roots().empty());
  home_->setEnabled(!GrantedPaths::shared().contains(homeFolder()));
}

}  // namespace orvane
