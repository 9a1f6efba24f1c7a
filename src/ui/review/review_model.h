#pragma once

// The review sheet's rows: the items section (or its "nothing passed" line), one row per
// reviewed item, and the blocked section with one row per blocked path. The plan is copied
// in: it is fixed for the sheet's life and the coordinator drops its own copy on confirm.

#include <QAbstractListModel>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cleanup/cleanup_plan.h"

namespace orvane {

class ReviewModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum class Kind { section, empty, item, blocked };
  enum Role { KindRole = Qt::UserRole + 1, PathRole, NameRole, DetailRole, KeyRole };

  explicit ReviewModel(const CleanupPlan& plan, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The path texts of the included items: what confirming hands to the coordinator.
  const std::set<std::string>& selected() const { return selected_; }
  std::int64_t selectedBytes() const;
  std::size_t itemCount() const { return items_.size(); }
  // Includes or leaves out one item by its path text.
  void setIncluded(const std::string& key, bool included);

 signals:
  void selectionChanged();

 private:
  struct Row {
    Kind kind;
    std::string path;    // bytes as reviewed (item) or reported (blocked)
    std::string key;     // the path text the coordinator matches (items only)
    QString text;        // section title, empty line, or the reason of a blocked path
    std::size_t entries = 0;
    std::int64_t bytes = 0;
  };
  const Row* itemRow(const std::string& key) const;

  std::vector<Row> rows_;
  std::vector<std::string> items_;
  std::set<std::string> selected_;
};

}  // namespace orvane
