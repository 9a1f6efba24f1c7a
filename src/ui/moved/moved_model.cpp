/*
 * Holds the moved items and turns each into the texts a row shows and a screen reader reads out.
 * The list is replaced as a whole; a click comes back with the key that data() gave out, and
 * item() looks it up in whatever list is held by then.
 */
#include "ui/moved/moved_model.h"

#include <QDateTime>
#include <QLocale>

#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/path_text.h"
#include "ui/widgets/row_reading.h"

namespace orvane {

MovedModel::MovedModel(QObject* parent) : QAbstractListModel(parent) {}

void MovedModel::setItems(std::vector<MovedItem> items) {
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

// Gives out a copy, so the caller's item outlives a later setItems().
std::optional<MovedItem> MovedModel::item(const QByteArray& key) const {
  const std::string location = key.toStdString();
  for (const auto& item : items_)
    if (item.location == location) return item;
  return std::nullopt;
}

int MovedModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant MovedModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const MovedItem& item = items_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole:
      return displayedName(item.original);
    case PathRole:
    case Qt::ToolTipRole:
      return displayedPath(item.original);
    case DetailRole: {
      // A negative count gives a dash; 0 goes through byteText() like other sizes.
      const std::string size = item.bytes < 0 ? "\u2014" : byteText(item.bytes);
      return shownText(texts::movedDetail(size, movedTime(item.time).toStdString()));
    }
    case Qt::AccessibleTextRole:
      return displayedName(item.original);
    case Qt::AccessibleDescriptionRole:
      // Where it lies in the Trash last: the one part that tells apart two moves of one path.
      return rowReading({displayedPath(item.original), data(index, DetailRole).toString(), displayedPath(item.location)});
    case KeyRole:
      return QByteArray::fromStdString(item.location);
    default:
      return {};
  }
}

QString movedTime(const std::string& recorded) {
  // A record of 12:00 ending in Z reads 14:00 on a desktop two hours ahead of UTC. Text that is no
  // ISO date goes through displayedPath() rather than leaving the time blank.
  const QDateTime time = QDateTime::fromString(QString::fromStdString(recorded), Qt::ISODate);
  if (!time.isValid()) return displayedPath(recorded);
  return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace orvane
