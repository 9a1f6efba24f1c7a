#pragma once

// "Folder Access": every grant with a way to remove it, the home folder and any folder or
// drive to add, what the user asked not to see suggested (each can be taken back), and the
// open-at-login switch.

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class Access;
class AppState;
class IgnoreList;

class AccessSheet final : public QDialog {
  Q_OBJECT

 public:
  AccessSheet(AppState& state, Access& access, IgnoreList& ignores, QWidget* parent);

  // Each grant row's path bytes and its Remove button, in the list's order.
  const std::vector<std::pair<std::string, QPushButton*>>& rows() const { return rows_; }
  QLabel* emptyLabel() const { return empty_; }
  // Each ignored finding's path or category id and its Remove button, findings first.
  const std::vector<std::pair<std::string, QPushButton*>>& ignoredRows() const { return ignoredRows_; }
  QWidget* ignoredSection() const { return ignoredSection_; }
  QPushButton* homeButton() const { return home_; }
  QPushButton* addButton() const { return add_; }
  QCheckBox* loginSwitch() const { return login_; }
  QPushButton* doneButton() const { return done_; }

 private:
  void rebuildRows();
  void rebuildIgnored();

  AppState& state_;
  Access& access_;
  IgnoreList& ignores_;
  QWidget* ignoredSection_;
  QVBoxLayout* ignoredList_;
  std::vector<std::pair<std::string, QPushButton*>> ignoredRows_;
  QVBoxLayout* list_;
  QLabel* empty_;
  std::vector<std::pair<std::string, QPushButton*>> rows_;
  QPushButton* home_;
  QPushButton* add_;
  QCheckBox* login_;
  QPushButton* done_;
};

}  // namespace orvane
