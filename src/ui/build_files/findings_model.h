#pragma once

// The findings of the last build scan as list rows, identified by the finding's id, and the
// proxy that keeps the rows the search and the filter show. Rows follow the build state: a
// new set of findings resets the list, new sizes or order keep every row's identity.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/records.h"
#include "ui/widgets/identified_list_model.h"

namespace orvane {

class BuildState;

enum class FindingFilter { all = 0, reviewable = 1, blocked = 2 };
enum class FindingOrder { size = 0, lastChange = 1 };

// The order by last change: the project changed longest ago first, unknown ages last.
bool changedEarlier(std::optional<WallTime> a, std::optional<WallTime> b);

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
  enum Role { IdRole = Qt::UserRole + 1, SelectableRole, LargestRole, LastChangedRole };

  explicit FindingsModel(BuildState& builds, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const Finding* finding(const QModelIndex& index) const;
  const Finding* finding(const QByteArray& id) const;
  // The largest size among all findings (0 when none).
  std::int64_t largest() const { return largest_; }
  std::optional<WallTime> projectModified(const Finding& finding) const;

 private:
  void follow();
  // "Last changed …" as the row shows it; empty when the project's age is unknown.
  QString lastChanged(const Finding& finding) const;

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
  void setOrder(FindingOrder order);
  // Ignored findings (by path) are left out unless shown; never selected either way.
  void setIgnored(std::set<std::string> ignored);
  void setShowIgnored(bool show);
  const QString& search() const { return search_; }
  FindingFilter filter() const { return filter_; }
  FindingOrder order() const { return order_; }
  bool showsIgnored() const { return showIgnored_; }
  bool isIgnored(const Finding& finding) const { return ignored_.contains(finding.url); }
  // How many findings are ignored.
  std::size_t ignoredCount() const;
  // The ids of the visible findings that can be selected.
  std::set<Uuid> visibleSelectable() const;
  // Those whose projects have not changed for `days` days before `now`.
  std::set<Uuid> visibleUnchangedFor(int days, WallTime now) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  FindingsModel& source_;
  QString search_;
  FindingFilter filter_ = FindingFilter::all;
  FindingOrder order_ = FindingOrder::size;
  std::set<std::string> ignored_;
  bool showIgnored_ = false;
};

}  // namespace orvane
