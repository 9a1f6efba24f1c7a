/*
 * Shows the application state's sized entries as rows, in the order the state keeps. A row is
 * remembered as a place in a listing, so follow() can tell a new listing, which resets the list,
 * from a new order, which moves the persistent indexes. Lookups by id go by path through the state
 * instead.
 */
#include "ui/explore/entries_model.h"

#include <algorithm>

#include "cleanup/shown_text.h"
#include "services/app_state.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_reading.h"

namespace orvane {

// A package counts as one item, not as a folder to open.
bool enterable(const Entry& entry) { return entry.isDir && !entry.isPackage; }

// Needs a size of 0 or more besides a verdict other than keep.
bool reviewable(const Entry& entry) { return entry.info.verdict != Verdict::keep && entry.size >= 0; }

std::int64_t largestSize(const std::vector<Entry>& entries) {
  // The floor of 0 also covers an empty list.
  std::int64_t largest = 0;
  for (const Entry& entry : entries) largest = std::max(largest, entry.size);
  return largest;
}

std::int64_t totalSize(const std::vector<Entry>& entries) {
  std::int64_t total = 0;
  // A negative size adds 0 instead of lowering the sum.
  for (const Entry& entry : entries) total += std::max<std::int64_t>(entry.size, 0);
  return total;
}

EntriesModel::EntriesModel(AppState& state, QObject* parent) : IdentifiedListModel(parent), state_(state) {
  connect(&state_, &AppState::entriesChanged, this, &EntriesModel::follow);
  follow();
}

void EntriesModel::follow() {
  // Rows are known by their entry's place in the listing, which the state keeps with the order:
  // a big folder is re-ordered several times a second, and matching rows by path would hold
  // the window. Actions never rely on it: they read the path itself (see entry()).
  const SizedEntries& sized = state_.sizedEntries();
  largest_ = largestSize(sized.listed());
  // Places mean something only within their listing, so another listing resets even if the numbers
  // match. A changed count resets too, as rows came or went.
  if (listing_ != state_.listing() || places_.size() != sized.order().size()) {
    beginResetModel();
    // Listing and places are replaced together between the two reset calls, so views do not read a
    // mixed state.
    listing_ = state_.listing();
    places_ = sized.order();
    endResetModel();
    return;
  }
  if (places_ == sized.order()) {
    // Same places in the same order: only the contents, such as sizes, can differ.
    if (!places_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  // Re-ordered: every persistent index follows its entry.
  reorder([&](int old) { return static_cast<int>(sized.positionOfPlace(places_[static_cast<std::size_t>(old)])); },
          [&] { places_ = sized.order(); });
}

int EntriesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(places_.size());
}

const Entry* EntriesModel::entry(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return nullptr;
  const auto entries = state_.entries();
  const auto row = static_cast<std::size_t>(index.row());
  return row < entries.size() ? &entries[row] : nullptr;
}

const Entry* EntriesModel::entry(const QByteArray& id) const {
  // Asks the state's current order, not places_; a path it does not know gives null.
  if (const auto position = state_.sizedEntries().positionOf(id.toStdString()))
    return entry(index(static_cast<int>(*position)));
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
    case Qt::AccessibleDescriptionRole: return listedRowReading(shown->url, shown->size, shown->info.verdict, shown->info.what);
    default: return {};
  }
}

Qt::ItemFlags EntriesModel::flags(const QModelIndex& index) const {
  if (!entry(index)) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

}  // namespace orvane
