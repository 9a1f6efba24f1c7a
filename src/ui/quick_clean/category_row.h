#pragma once

// One Quick Clean category: its box, symbol, title, detail or owner text, issue, size,
// caption and what it grew by. Identified by the category id.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"

class QCheckBox;
class QLabel;

namespace orvane {

// A category can be ticked when it is cleaned in bulk and one of its folders is granted.
bool categoryTickable(const Target& target);

class CategoryRow final : public QWidget {
  Q_OBJECT

 public:
  CategoryRow(const Target& target, QWidget* parent = nullptr);

  const std::string& id() const { return id_; }
  void setChecked(bool checked);
  void setTickable(bool tickable);
  void setSize(std::optional<std::int64_t> size);
  void setIssue(const std::optional<std::string>& issue);
  // What changed since a day or more ago ("+1.2 GB since 3 Dec"); hidden when empty.
  void setGrowth(const std::string& text);

  QCheckBox* checkBox() const { return check_; }
  QLabel* sizeLabel() const { return size_; }
  QLabel* captionLabel() const { return caption_; }
  QLabel* issueLabel() const { return issue_; }
  QLabel* growthLabel() const { return growth_; }
  bool issueShown() const;

 signals:
  // The user ticked or unticked the box.
  void toggled(const std::string& id, bool on);

 private:
  std::string id_;
  QCheckBox* check_;
  QWidget* issueRow_;
  QLabel* issue_;
  QLabel* size_;
  QLabel* caption_;
  QLabel* growth_;
};

}  // namespace orvane
