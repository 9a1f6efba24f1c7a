/*
 * Presents the build state's findings as list rows and narrows them by search, filter and ignored
 * paths. The model holds ids in row order rather than records, so a row's data is looked up in the
 * build state when it is read. When the findings change, follow() picks the mildest signal that
 * fits: a repaint for the same ids in place, a reorder for the same ids moved, a reset for a
 * different set. The proxy asks the model for the records themselves, not for roles, and sorts by
 * project age or keeps the model's order.
 */
#include "ui/build_files/findings_model.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "buildfiles/build_state.h"
#include "buildfiles/project_ages.h"
#include "core/relative_time.h"
#include "cleanup/shown_text.h"
#include "core/paths.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_reading.h"
#include "ui/widgets/size_text.h"
#include "ui/widgets/verdict_badge.h"

namespace orvane {

QString findingSearchText(const Finding& finding) {
  return displayedPath(finding.url) + QLatin1Char(' ') + shownText(finding.kind);
}

bool findingShown(const Finding& finding, const QString& search, FindingFilter filter) {
  if (filter == FindingFilter::reviewable && !finding.selectable) return false;
  if (filter == FindingFilter::blocked && finding.selectable) return false;
  // A plain substring match, so a search may run from the end of the path across the space into
  // the kind.
  return search.isEmpty() || findingSearchText(finding).contains(search, Qt::CaseInsensitive);
}

bool changedEarlier(std::optional<WallTime> a, std::optional<WallTime> b) {
  // With an age missing, a goes first only if it is the known one. Two unknown ages give false
  // both ways, which makes them a tie, as sorting requires.
  if (!a || !b) return a.has_value() && !b.has_value();
  return *a < *b;
}

QString findingPlace(const Finding& finding) {
  std::string_view below = finding.url;
  const std::string location = pathText(finding.location);
  // "/srv/code/app/build" in "/srv/code" leaves "/app/build", shown as "code/app/build". For "/"
  // nothing is cut, since the leading slash is also the separator. A path outside the location
  // stays whole.
  if (isInside(finding.url, location)) below.remove_prefix(location == "/" ? 0 : location.size());
  return displayedName(location) + displayedPath(below);
}

QByteArray idBytes(const Uuid& id) {
  // The explicit length keeps zero bytes inside the id; the array owns its copy.
  return QByteArray(reinterpret_cast<const char*>(id.bytes.data()), static_cast<qsizetype>(id.bytes.size()));
}

Uuid idFromBytes(const QByteArray& bytes) {
  Uuid id;
  // Bytes of another length are not copied, and the id stays as Uuid's default makes it.
  if (static_cast<std::size_t>(bytes.size()) == id.bytes.size()) std::memcpy(id.bytes.data(), bytes.data(), id.bytes.size());
  return id;
}

FindingsModel::FindingsModel(BuildState& builds, QObject* parent) : IdentifiedListModel(parent), builds_(builds) {
  // Filled before follow() runs, so that call finds equal ids and has no reset to announce; it
  // still works out largest_.
  for (const Finding& finding : builds_.findings()) ids_.push_back(finding.id);
  connect(&builds_, &BuildState::findingsChanged, this, &FindingsModel::follow);
  connect(&builds_, &BuildState::selectedChanged, this, [this] {
    // A changed selection moves no rows, so just the ticks are announced. An empty list has no
    // last row to name.
    if (!ids_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
  });
  follow();
}

void FindingsModel::follow() {
  const auto& findings = builds_.findings();
  // Starts at 0, so negative sizes cannot pull it lower, and is ready before a signal makes views
  // read LargestRole.
  largest_ = 0;
  for (const Finding& finding : findings) largest_ = std::max(largest_, finding.size);
  std::vector<Uuid> ids;
  ids.reserve(findings.size());
  for (const Finding& finding : findings) ids.push_back(finding.id);
  if (ids == ids_) {
    // Sizes or verdicts may differ though the ids do not; naming no roles refreshes them all.
    if (!ids_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
    return;
  }
  // Sorted copies tell a move from a change: A,B,C against C,A,B sort alike and are reordered,
  // while A,B,C against A,B,D resets.
  std::vector<Uuid> sortedOld = ids_, sortedNew = ids;
  std::sort(sortedOld.begin(), sortedOld.end());
  std::sort(sortedNew.begin(), sortedNew.end());
  if (sortedOld != sortedNew) {
    beginResetModel();
    ids_ = std::move(ids);
    endResetModel();
    return;
  }
  // The same findings in a new order: every persistent index follows its finding.
  std::map<Uuid, int> rowOf;
  for (std::size_t row = 0; row < ids.size(); ++row) rowOf.emplace(ids[row], static_cast<int>(row));
  // The first callback turns an old row into its new one through the old ids_, so ids_ may be
  // replaced only afterwards. From A,B,C to C,A,B, old row 0 becomes 1 and old row 2 becomes 0.
  // at() finds each id because the sorted lists matched.
  reorder([&](int old) { return rowOf.at(ids_[static_cast<std::size_t>(old)]); }, [&] { ids_ = std::move(ids); });
}

std::optional<WallTime> FindingsModel::projectModified(const Finding& finding) const {
  return builds_.projectModified(finding.url);
}

QString FindingsModel::lastChanged(const Finding& finding) const {
  const auto modified = builds_.projectModified(finding.url);
  if (!modified) return QString();  // unknown: never guessed
  return shownText(texts::lastChanged(relativeTime(*modified, builds_.clock().now())));
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

const Finding* FindingsModel::finding(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return nullptr;
  const auto& findings = builds_.findings();
  const auto row = static_cast<std::size_t>(index.row());
  // The rows mirror the last publication; a finding is only ever read by its id.
  if (row < findings.size() && findings[row].id == ids_[row]) return &findings[row];
  // The state's list can differ from ids_ until follow() has run, so the record is then searched
  // for by id; null means it is gone.
  return finding(idBytes(ids_[row]));
}

const Finding* FindingsModel::finding(const QByteArray& id) const {
  const Uuid wanted = idFromBytes(id);
  for (const Finding& finding : builds_.findings())
    if (finding.id == wanted) return &finding;
  return nullptr;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  const Finding* shown = finding(index);
  if (!shown) return {};
  switch (role) {
    case IdRole: return idBytes(shown->id);
    case SelectableRole: return shown->selectable;
    case LargestRole: return static_cast<qlonglong>(largest_);
    case LastChangedRole: return lastChanged(*shown);
    case Qt::DisplayRole: return shownText(shown->kind);
    case Qt::ToolTipRole: return displayedPath(shown->url);
    // Read as the row shows it: the kind with its place, then the full path, size and verdict.
    case Qt::AccessibleTextRole: return shownText(shown->kind) + QLatin1Char(' ') + findingPlace(*shown);
    // The age ends the path line, so it is read right after the path.
    case Qt::AccessibleDescriptionRole:
      return rowReading({displayedPath(shown->url), lastChanged(*shown), shownText(rowSizeText(shown->size)),
                         verdictLook(shown->verdict).word, shownText(shown->what)});
    // Read from the build state's selection at each call; the model keeps no ticks of its own.
    case Qt::CheckStateRole: return builds_.selected().contains(shown->id) ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

Qt::ItemFlags FindingsModel::flags(const QModelIndex& index) const {
  const Finding* shown = finding(index);
  if (!shown) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A finding that cannot be selected for cleanup still has an enabled row; it only lacks the
  // check box.
  if (shown->selectable) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

FindingsFilter::FindingsFilter(FindingsModel& source, QObject* parent) : QSortFilterProxyModel(parent), source_(source) {
  setSourceModel(&source);
  // Lets changes in the source filter the rows again, and sort them again while a sort column is
  // set.
  setDynamicSortFilter(true);
}

void FindingsFilter::setSearch(const QString& search) {
  if (search == search_) return;
  search_ = search;
  invalidateFilter();
}

void FindingsFilter::setFilter(FindingFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  invalidateFilter();
}

void FindingsFilter::setOrder(FindingOrder order) {
  // Column 0 sorts through lessThan(), and column -1 returns to the source order.
  if (order == order_) return;
  order_ = order;
  // No column sorts by size: the source rows already are in size order.
  sort(order_ == FindingOrder::size ? -1 : 0);
}

void FindingsFilter::setIgnored(std::set<std::string> ignored) {
  if (ignored == ignored_) return;
  ignored_ = std::move(ignored);
  invalidateFilter();
}

void FindingsFilter::setShowIgnored(bool show) {
  if (show == showIgnored_) return;
  showIgnored_ = show;
  invalidateFilter();
}

// Counts source rows, not proxy rows, so ignored findings hidden by the search or filter are
// included.
std::size_t FindingsFilter::ignoredCount() const {
  std::size_t count = 0;
  for (int row = 0; row < source_.rowCount(); ++row)
    if (const Finding* finding = source_.finding(source_.index(row)); finding && isIgnored(*finding)) ++count;
  return count;
}

bool FindingsFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  const Finding* finding = source_.finding(source_.index(sourceRow));
  // A row whose record is gone is left out; the others must pass the ignored test as well as the
  // search and filter.
  return finding && (showIgnored_ || !isIgnored(*finding)) && findingShown(*finding, search_, filter_);
}

bool FindingsFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const Finding* a = source_.finding(left);
  const Finding* b = source_.finding(right);
  // Without both records there are no ages to compare, so the source order decides.
  if (!a || !b) return left.row() < right.row();
  const auto ageA = source_.projectModified(*a), ageB = source_.projectModified(*b);
  // Asking both ways finds ties: if neither is earlier, the ages are equal or both unknown.
  if (changedEarlier(ageA, ageB)) return true;
  if (changedEarlier(ageB, ageA)) return false;
  return left.row() < right.row();  // equal ages keep the size order
}

std::set<Uuid> FindingsFilter::visibleSelectable() const {
  std::set<Uuid> ids;
  for (int row = 0; row < rowCount(); ++row) {
    const Finding* finding = source_.finding(mapToSource(index(row, 0)));
    // Search and filter are already applied to the proxy's rows, but ignored findings can be among
    // them while they are shown, so they are excluded here again.
    if (finding && finding->selectable && !isIgnored(*finding)) ids.insert(finding->id);
  }
  return ids;
}

// Walks the same rows as visibleSelectable() and measures each project's age against the one `now`
// passed in.
std::set<Uuid> FindingsFilter::visibleUnchangedFor(int days, WallTime now) const {
  std::set<Uuid> ids;
  for (int row = 0; row < rowCount(); ++row) {
    const Finding* finding = source_.finding(mapToSource(index(row, 0)));
    if (finding && finding->selectable && !isIgnored(*finding) &&
        projectUnchangedFor(source_.projectModified(*finding), days, now))
      ids.insert(finding->id);
  }
  return ids;
}

}  // namespace orvane
