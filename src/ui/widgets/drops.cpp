/*
 * Converts between drag payloads and byte-string paths, and picks the folder a drop should open.
 */
#include "ui/widgets/drops.h"

#include <QMimeData>

#include "core/file_system.h"
#include "core/paths.h"
#include "platform/file_uri.h"

namespace orvane {

bool carriesFileUris(const QMimeData* data) { return data && data->hasFormat(QString::fromLatin1(kUriListType)); }

std::vector<std::string> droppedPaths(const QMimeData* data) {
  if (!carriesFileUris(data)) return {};
  const QByteArray payload = data->data(QString::fromLatin1(kUriListType));
  // The view points into `payload`, which must live until the paths are parsed.
  return pathsFromUriList(std::string_view(payload.constData(), static_cast<std::size_t>(payload.size()))).paths;
}

// Each URI ends in CRLF, as the uri-list format asks. The returned object has no parent, so the
// caller must take it over.
QMimeData* uriListPayload(const std::vector<std::string>& paths) {
  QByteArray payload;
  for (const auto& path : paths) payload += QByteArray::fromStdString(fileUri(path)) + "\r\n";
  return new UriListMimeData(payload);
}

// Only the first path counts: a file /a/b.txt opens /a.
std::optional<std::string> folderToOpen(const std::vector<std::string>& paths) {
  if (paths.empty()) return std::nullopt;
  const std::string& first = paths.front();
  if (existence(first).isDirectory) return first;
  return std::string(parentPath(first));
}

}  // namespace orvane
