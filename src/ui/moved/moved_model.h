#pragma once

// The "Recently Moved" rows: one per item the program moved that is still in the Trash,
// newest first. A row is known by its Trash entry's path bytes, so a click acts on the item
// drawn under it even when the list was reloaded meanwhile.

#include <QAbstractListModel>
#include <optional>
#include <vector>

#include "core/records.h"

namespace orvane {

class MovedModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { NameRole = Qt::UserRole + 1, PathRole, DetailRole, KeyRole };

  explicit MovedModel(QObject* parent = nullptr);

  void setItems(std::vector<MovedItem> items);
  // The item whose Trash entry is `key` (KeyRole), if it is still listed.
  std::optional<MovedItem> item(const QByteArray& key) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<MovedItem> items_;
};

// When an item was moved, as the window shows it: the local date and time of the log's record.
QString movedTime(const std::string& recorded);

}  // namespace orvane
