#pragma once

// The findings of the last build scan as list rows, identified by the finding's id, and the
// proxy that keeps the rows the search and the filter show. Rows follow the build state: a
// new set of findings resets the list, new sizes or order keep every row's identity.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <cstdint>
#include <set>
#include <vector>

#include "core/records.h"
#include "ui/widgets/identified_list_model.h"

namespace orvane {

class BuildState;

enum class FindingFilter { all = 0, reviewable = 1, blocked = 2 };

// What the search looks in: the path as shown, a space, and the kind.
QString findingSearchText(const Finding& finding);
// Whether the search and the filter keep a finding.
bool findingShown(const Finding& finding, const QString& search, FindingFilter filter);
// The location's last component followed by the finding's path below the location.
QString findingPlace(const Finding& finding);

QByteArray idBytes(const Uuid& id);
Uuid idFromBytes(const QByteArray& bytes);

class FindingsModel final : public IdentifiedListModel {
  Q_OBJECT

 public:
  enum Role { IdRole = Qt::UserRole + 1, SelectableRole, LargestRole };

  explicit FindingsModel(BuildState& builds, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const Finding* finding(const QModelIndex& index) const;
  const Finding* finding(const QByteArray& id) const;
  // The largest size among all findings (0 when none).
  std::int64_t largest() const { return largest_; }

 private:
  void follow();

  BuildState& builds_;
  std::vector<Uuid> ids_;  // row → finding id, as last published
  std::int64_t largest_ = 0;
};

class FindingsFilter final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit FindingsFilter(FindingsModel& source, QObject* parent = nullptr);
  void setSearch(const QString& search);
  void setFilter(FindingFilter filter);
  const QString& search() const { return search_; }
  FindingFilter filter() const { return filter_; }
  // The ids of the visible findings that can be selected.
  std::set<Uuid> visibleSelectable() const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  FindingsModel& source_;
  QString search_;
  FindingFilter filter_ = FindingFilter::all;
};

}  // namespace orvane
