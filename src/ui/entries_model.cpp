/*
 * Lists the application state's entries as rows identified by path. follow() runs at construction
 * and on entriesChanged and compares the new paths with the last ones: another set resets the
 * list, the same order refreshes it, and a new order moves the persistent indexes. The entries
 * themselves are not stored but read from the state at each call.
 */
#include "ui/entries_model.h"

#include <algorithm>

#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "ui/path_text.h"
#include "ui/ui_texts.h"

namespace orvane {

// A package is a folder too, but is treated as a single item.
bool enterable(const Entry& entry) { return entry.isDir && !entry.isPackage; }

// A size of 0 can be reviewed, a negative one cannot, whatever the verdict.
bool reviewable(const Entry& entry) { return entry.info.verdict != Verdict::keep && entry.size >= 0; }

std::int64_t largestSize(const std::vector<Entry>& entries) {
  // An empty list, or one with only negative sizes, gives 0.
  std::int64_t largest = 0;
  for (const Entry& entry : entries) largest = std::max(largest, entry.size);
  return largest;
}

std::int64_t totalSize(const std::vector<Entry>& entries) {
  std::int64_t total = 0;
  // Negative sizes count as nothing: 5, -1 and 7 add up to 12, not 11.
  for (const Entry& entry : entries) total += std::max<std::int64_t>(entry.size, 0);
  return total;
}

EntriesModel::EntriesModel(AppState& state, QObject* parent) : IdentifiedListModel(parent), state_(state) {
  connect(&state_, &AppState::entriesChanged, this, &EntriesModel::follow);
  follow();
}

void EntriesModel::follow() {
  const auto& entries = state_.entries();
  largest_ = largestSize(entries);
  std::unordered_map<std::string, int> rowOf;
  rowOf.reserve(entries.size());
  // With unique paths, equal counts and no unknown path mean the same set, so removed paths need
  // no search of their own.
  bool sameSet = entries.size() == urls_.size();
  for (std::size_t row = 0; row < entries.size(); ++row) {
    rowOf.emplace(entries[row].url, static_cast<int>(row));
    if (sameSet && !rowOf_.contains(entries[row].url)) sameSet = false;
  }
  std::vector<std::string> urls;
  urls.reserve(entries.size());
  for (const Entry& entry : entries) urls.push_back(entry.url);
  if (!sameSet) {
    beginResetModel();
    urls_ = std::move(urls);
    rowOf_ = std::move(rowOf);
    endResetModel();
    return;
  }
  if (urls == urls_) {
    // The order held, but sizes may not have, so the rows are refreshed.
    if (!urls_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  // Re-sorted: every persistent index follows its entry.
  reorder([&](int old) { return rowOf.at(urls_[static_cast<std::size_t>(old)]); },
          [&] {
            // Both change together, after the old rows were mapped through the old urls_; entry()
            // by id relies on the two agreeing.
            urls_ = std::move(urls);
            rowOf_ = std::move(rowOf);
          });
}

int EntriesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(urls_.size());
}

const Entry* EntriesModel::entry(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return nullptr;
  const auto& entries = state_.entries();
  const auto row = static_cast<std::size_t>(index.row());
  return row < entries.size() ? &entries[row] : nullptr;
}

const Entry* EntriesModel::entry(const QByteArray& id) const {
  const auto found = rowOf_.find(id.toStdString());
  if (found == rowOf_.end()) return nullptr;
  const Entry* shown = entry(index(found->second));
  // The row lookup goes by position alone, so the path is compared in case the state's order has
  // moved on since follow().
  return shown && shown->url == found->first ? shown : nullptr;
}

QVariant EntriesModel::data(const QModelIndex& index, int role) const {
  const Entry* shown = entry(index);
  if (!shown) return {};
  switch (role) {
    case IdRole: return QByteArray::fromStdString(shown->url);
    case Qt::DisplayRole: return displayedName(shown->url);
    case Qt::ToolTipRole: return displayedPath(shown->url);
    case Qt::AccessibleTextRole: return displayedName(shown->url);
    case Qt::AccessibleDescriptionRole: return shownText(texts::reviewName(displayedName(shown->url).toStdString()));
    default: return {};
  }
}

Qt::ItemFlags EntriesModel::flags(const QModelIndex& index) const {
  if (!entry(index)) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

}  // namespace orvane
