#pragma once

// One row of system storage, in the owner-managed style and never ticked: its symbol, title,
// the command that cleans it with a button that copies it, why its size is unknown or only a
// lower bound, and its size. Orvane only measures these; the command is the person's to run.

#include <QWidget>
#include <string>

#include "quickclean/system_storage.h"

class QLabel;
class QPushButton;

namespace orvane {

// "at least 1.2 GB", "1.2 GB", or the row size text of an unknown size.
std::string systemSizeText(const SystemStorageRow& row);

class SystemRow final : public QWidget {
  Q_OBJECT

 public:
  explicit SystemRow(const SystemStorageRow& row, QWidget* parent = nullptr);

  const std::string& id() const { return id_; }
  QLabel* commandLabel() const { return command_; }
  QLabel* issueLabel() const { return issue_; }
  QLabel* sizeLabel() const { return size_; }
  // Absent when there is nothing to clean (no disabled Snap revision).
  QPushButton* copyButton() const { return copy_; }

 private:
  std::string id_;
  QLabel* command_ = nullptr;
  QLabel* issue_ = nullptr;
  QLabel* size_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace orvane
