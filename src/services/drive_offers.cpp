/*
 * Picks the drives to offer and converts the dismissed ones between stored text and paths, with
 * both directions splitting the text through pieces.
 */
#include "services/drive_offers.h"

#include "core/granted_paths.h"

namespace orvane {
namespace {

std::vector<std::string> pieces(std::string_view stored) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= stored.size()) {
    // The last piece has no line feed after it, so npos is cut to the text's length: "a\n\nb"
    // yields a and b, skipping the empty piece.
    const std::size_t end = std::min(stored.find('\n', start), stored.size());
    if (end > start) result.emplace_back(stored.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

}  // namespace

std::set<std::string> dismissedDrives(std::string_view stored) {
  const auto list = pieces(stored);
  return {list.begin(), list.end()};
}

std::vector<Drive> missingDrives(const std::vector<Drive>& drives, const std::set<std::string>& dismissed) {
  std::vector<Drive> missing;
  for (const Drive& drive : drives) {
    if (drive.isMac || GrantedPaths::shared().contains(drive.url) || dismissed.contains(drive.id())) continue;
    missing.push_back(drive);
  }
  return missing;
}

// Repeated paths are kept here and merge only when dismissedDrives reads them into a set.
std::string withDismissed(std::string_view stored, const std::vector<Drive>& missing) {
  std::vector<std::string> list = pieces(stored);
  for (const Drive& drive : missing)
    if (drive.id().find('\n') == std::string::npos) list.push_back(drive.id());
  std::string joined;
  for (const auto& path : list) {
    if (!joined.empty()) joined += '\n';
    joined += path;
  }
  return joined;
}

}  // namespace orvane
