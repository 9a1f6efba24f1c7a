#include "ui/explore/entries_model.h"

#include <algorithm>

#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"

namespace orvane {

bool enterable(const Entry& entry) { return entry.isDir && !entry.isPackage; }

bool reviewable(const Entry& entry) { return entry.info.verdict != Verdict::keep && entry.size >= 0; }

std::int64_t largestSize(const std::vector<Entry>& entries) {
  std::int64_t largest = 0;
  for (const Entry& entry : entries) largest = std::max(largest, entry.size);
  return largest;
}

std::int64_t totalSize(const std::vector<Entry>& entries) {
  std::int64_t total = 0;
  for (const Entry& entry : entries) total += std::max<std::int64_t>(entry.size, 0);
  return total;
}

EntriesModel::EntriesModel(AppState& state, QObject* parent) : IdentifiedListModel(parent), state_(state) {
  connect(&state_, &AppState::entriesChanged, this, &EntriesModel::follow);
  follow();
}

std::size_t EntriesModel::keyOf(std::string_view url) { return std::hash<std::string_view>{}(url); }

void EntriesModel::follow() {
  // Rows are matched by a hash of the path: a big folder re-sorts several times a second, and
  // copying every path each time would hold the window. Actions never rely on it: they read
  // the path itself (see entry()).
  const auto& entries = state_.entries();
  largest_ = largestSize(entries);
  std::vector<std::size_t> keys;
  keys.reserve(entries.size());
  for (const Entry& entry : entries) keys.push_back(keyOf(entry.url));
  if (keys == keys_) {
    if (!keys_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  std::unordered_map<std::size_t, int> rowOf;
  rowOf.reserve(keys.size());
  for (std::size_t row = 0; row < keys.size(); ++row) rowOf.emplace(keys[row], static_cast<int>(row));
  const bool sameSet = keys.size() == keys_.size() && rowOf.size() == keys.size() &&
                       std::all_of(keys_.begin(), keys_.end(), [&](std::size_t key) { return rowOf.contains(key); });
  if (!sameSet) {
    beginResetModel();
    keys_ = std::move(keys);
    rowOf_ = std::move(rowOf);
    endResetModel();
    return;
  }
  // Re-sorted: every persistent index follows its entry.
  reorder([&](int old) { return rowOf.at(keys_[static_cast<std::size_t>(old)]); },
          [&] {
            keys_ = std::move(keys);
            rowOf_ = std::move(rowOf);
          });
}

int EntriesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

const Entry* EntriesModel::entry(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return nullptr;
  const auto& entries = state_.entries();
  const auto row = static_cast<std::size_t>(index.row());
  return row < entries.size() ? &entries[row] : nullptr;
}

const Entry* EntriesModel::entry(const QByteArray& id) const {
  const std::string_view url(id.constData(), static_cast<std::size_t>(id.size()));
  if (const auto found = rowOf_.find(keyOf(url)); found != rowOf_.end())
    if (const Entry* shown = entry(index(found->second)); shown && shown->url == url) return shown;
  // Two paths with one hash: look through them all.
  for (int row = 0; row < rowCount(); ++row)
    if (const Entry* shown = entry(index(row)); shown && shown->url == url) return shown;
  return nullptr;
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
