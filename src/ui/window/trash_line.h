#pragma once

// Below a drive's gauge: what its Trash holds, as a link that shows that Trash. Hidden while
// the Trash is empty or not known.

#include <QPushButton>
#include <functional>
#include <string>

#include "core/records.h"

namespace orvane {

class TrashLine final : public QPushButton {
  Q_OBJECT

 public:
  using Open = std::function<void(const std::string& folder)>;
  TrashLine(Open open, QWidget* parent = nullptr);
  void setTrash(const TrashSize& trash);
  const TrashSize& trash() const { return trash_; }

 private:
  bool holds() const { return trash_.bytes > 0 && !trash_.folder.empty(); }

  Open open_;
  TrashSize trash_;
};

}  // namespace orvane
