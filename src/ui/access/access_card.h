#pragma once

// The card that asks for access: for a first folder when nothing is granted, and for each
// attached drive that is neither granted nor dismissed.

#include <QFrame>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orvane {

class Access;

class AccessCard final : public QFrame {
  Q_OBJECT

 public:
  AccessCard(Access& access, std::function<void()> onNotNow, QWidget* parent = nullptr);

  void show(bool needsHome, const std::vector<Drive>& missingDrives);

  QLabel* titleLabel() const { return title_; }
  QLabel* textLabel() const { return text_; }
  // The buttons in their order on the card.
  std::vector<QPushButton*> buttons() const;

 private:
  QPushButton* addButton(const QString& text);

  struct Shown {
    bool needsHome = false;
    std::vector<std::string> driveURLs;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  Access& access_;
  std::function<void()> onNotNow_;
  QLabel* title_;
  QLabel* text_;
  QHBoxLayout* buttonRow_;
  std::optional<Shown> shown_;
};

}  // namespace orvane
