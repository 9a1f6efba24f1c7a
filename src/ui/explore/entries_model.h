#pragma once

// The current Explore folder's entries as list rows, identified by the entry's path bytes.
// The app state publishes at most a few times a second while sizes arrive; each publication
// that only re-orders keeps every row's identity (selection, current row, pressed row), and a
// new listing resets the list.

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "explore/sized_entries.h"
#include "ui/widgets/identified_list_model.h"

namespace orvane {

class AppState;

// A folder that is not a package can be entered.
bool enterable(const Entry& entry);
// Keep verdicts and unknown sizes cannot be reviewed from a row.
bool reviewable(const Entry& entry);
// The largest size among the entries (0 when none), and their total counting unknown as 0.
std::int64_t largestSize(const std::vector<Entry>& entries);
std::int64_t totalSize(const std::vector<Entry>& entries);

class EntriesModel final : public IdentifiedListModel {
  Q_OBJECT

 public:
  enum Role { IdRole = Qt::UserRole + 1 };

  explicit EntriesModel(AppState& state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const Entry* entry(const QModelIndex& index) const;
  const Entry* entry(const QByteArray& id) const;
  std::int64_t largest() const { return largest_; }

 private:
  void follow();

  AppState& state_;
  std::uint64_t listing_ = 0;
  EntryOrder places_;  // row → its entry's place in the listing, as last published
  std::int64_t largest_ = 0;
};

}  // namespace orvane
