#pragma once

// Items dragged in and out of the window travel as text/uri-list, read and written as bytes:
// Qt's own URL list turns a name that is not UTF-8 into another name, and QMimeData::setData
// passes a uri-list through that list too.

#include <QMimeData>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

inline constexpr const char* kUriListType = "text/uri-list";

// A text/uri-list payload that hands out exactly the bytes it was given.
class UriListMimeData final : public QMimeData {
  Q_OBJECT

 public:
  explicit UriListMimeData(QByteArray payload) : payload_(std::move(payload)) {}
  QStringList formats() const override { return {QString::fromLatin1(kUriListType)}; }
  bool hasFormat(const QString& type) const override { return type == QLatin1String(kUriListType); }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    return type == QLatin1String(kUriListType) ? QVariant(payload_) : QVariant();
  }

 private:
  QByteArray payload_;
};

bool carriesFileUris(const QMimeData* data);
// The exact paths of the local file URIs in a drop; anything else in it is left out.
std::vector<std::string> droppedPaths(const QMimeData* data);
// A payload naming each path as a file URI.
QMimeData* uriListPayload(const std::vector<std::string>& paths);
// The folder a drop opens: the first path when it is a folder, else the folder holding it.
std::optional<std::string> folderToOpen(const std::vector<std::string>& paths);

}  // namespace orvane
