/*
 * Flattens a cleanup plan into one list: a heading, the items or a note that there are none, then
 * a second heading and the blocked entries if there are some. The rows are laid down in the
 * constructor, and afterwards only the set of selected item keys changes. Ticks from the view
 * arrive through setData and pass on to setIncluded, which emits dataChanged for the view and then
 * selectionChanged for whoever follows the totals.
 */
#include "ui/review/review_model.h"

#include "cleanup/review_sentences.h"
#include "cleanup/shown_text.h"
#include "core/paths.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_reading.h"

namespace orvane {

ReviewModel::ReviewModel(const CleanupPlan& plan, QObject* parent) : QAbstractListModel(parent) {
  rows_.push_back({Kind::section, {}, {}, shownText(sentences::reviewItemsSection)});
  if (plan.items.empty()) rows_.push_back({Kind::empty, {}, {}, shownText(sentences::reviewNoItems)});
  for (const auto& item : plan.items) {
    Row row{Kind::item, item.request.url, pathText(item.request.url), {}, item.snapshot.entries.size(),
            item.snapshot.bytes};
    // Each item starts out included. The key is copied into both containers before the row is
    // moved from, as it may be empty afterwards.
    items_.push_back(row.key);
    selected_.insert(row.key);
    rows_.push_back(std::move(row));
  }
  if (!plan.blocked.empty()) rows_.push_back({Kind::section, {}, {}, shownText(sentences::reviewBlockedSection)});
  for (const auto& blocked : plan.blocked) rows_.push_back({Kind::blocked, blocked.path, {}, displayedReason(blocked.reason)});
}

// A flat list has no children, so a valid parent has zero rows.
int ReviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ReviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  const QString name = displayedName(row.path);
  switch (role) {
    case KindRole: return static_cast<int>(row.kind);
    case PathRole: return row.kind == Kind::item || row.kind == Kind::blocked ? displayedPath(row.path) : QVariant();
    // Raw bytes instead of a QString, because a file name need not be valid UTF-8 and a text
    // conversion could change it.
    case KeyRole: return QByteArray::fromStdString(row.key);
    case NameRole: return row.kind == Kind::item ? name : QVariant();
    case DetailRole:
      if (row.kind == Kind::item) return shownText(sentences::reviewItemDetail(row.entries, row.bytes));
      if (row.kind == Kind::blocked) return row.text;
      return {};
    case Qt::DisplayRole:
      if (row.kind == Kind::item) return name;
      if (row.kind == Kind::blocked) return displayedPath(row.path);
      return row.text;
    case Qt::ToolTipRole: return row.kind == Kind::item || row.kind == Kind::blocked ? displayedPath(row.path) : QVariant();
    case Qt::AccessibleTextRole:
      if (row.kind == Kind::item) return shownText(texts::includeName(name.toStdString()));
      if (row.kind == Kind::blocked) return displayedPath(row.path) + QStringLiteral(": ") + row.text;
      return row.text;
    case Qt::AccessibleDescriptionRole:
      if (row.kind == Kind::item)
        return rowReading({displayedPath(row.path), shownText(sentences::reviewItemDetail(row.entries, row.bytes))});
      return {};
    case Qt::CheckStateRole:
      // An empty value, unlike Unchecked, says that the row has no box at all.
      if (row.kind != Kind::item) return {};
      return selected_.contains(row.key) ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

bool ReviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  if (row.kind != Kind::item) return false;
  // Anything but Checked, so also PartiallyChecked, excludes the item.
  setIncluded(row.key, value.value<Qt::CheckState>() == Qt::Checked);
  return true;
}

// Does nothing for a key that belongs to no item, so the set holds item keys only.
void ReviewModel::setIncluded(const std::string& key, bool included) {
  if (!itemRow(key)) return;
  // Tells whether the set really changed: insert gives false for a key already there and erase
  // gives 0 for one that is absent. Without a change no signal goes out.
  const bool changed = included ? selected_.insert(key).second : selected_.erase(key) > 0;
  if (!changed) return;
  // Goes through all rows instead of stopping at the first match, so items that share a key are
  // all repainted.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].kind == Kind::item && rows_[i].key == key) {
      const QModelIndex at = index(static_cast<int>(i));
      emit dataChanged(at, at, {Qt::CheckStateRole});
    }
  emit selectionChanged();
}

Qt::ItemFlags ReviewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Kind kind = rows_[static_cast<std::size_t>(index.row())].kind;
  // "Editable" only so the view opens the delegate's read-only text, to select and copy.
  if (kind == Kind::item) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
  if (kind == Kind::blocked) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // Headings and the empty note can be neither selected nor edited.
  return Qt::ItemIsEnabled;
}

// Added up afresh on each call, so there is no running total to keep in step with selected_.
std::int64_t ReviewModel::selectedBytes() const {
  std::int64_t total = 0;
  for (const Row& row : rows_)
    if (row.kind == Kind::item && selected_.contains(row.key)) total += row.bytes;
  return total;
}

// The pointer leads into rows_, so it would dangle if rows were added or removed while it is held.
const ReviewModel::Row* ReviewModel::itemRow(const std::string& key) const {
  for (const Row& row : rows_)
    if (row.kind == Kind::item && row.key == key) return &row;
  return nullptr;
}

}  // namespace orvane
