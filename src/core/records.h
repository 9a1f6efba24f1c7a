#pragma once

// The plain value records the features hand to each other. Paths are byte strings.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/uuid.h"

namespace orvane {

using WallTime = std::chrono::system_clock::time_point;

enum class Verdict : int { safe = 0, caution = 1, keep = 2, unknown = 3 };

// No verdict for a raw value outside 0–3.
std::optional<Verdict> verdictFromRaw(int raw);

struct Info {
  Verdict verdict = Verdict::unknown;
  std::string what;
};

// One row of the Explore listing.
struct Entry {
  std::string url;
  bool isDir = false;
  bool isPackage = false;
  std::int64_t size = -1;
  Info info;

  const std::string& id() const { return url; }
};

struct DiskInfo {
  std::int64_t free = 0;
  std::int64_t total = 0;

  friend bool operator==(const DiskInfo&, const DiskInfo&) = default;
};

// What this user's Trash on a drive holds.
struct TrashSize {
  std::int64_t bytes = -1;  // -1: not known
  bool atLeast = false;     // a walk limit cut the measurement short: `bytes` is a lower bound
  std::string folder;       // the Trash folder to show for the drive: the first one found, or empty

  friend bool operator==(const TrashSize&, const TrashSize&) = default;
};

struct Drive {
  std::string name;
  std::string url;
  DiskInfo info;
  bool isMac = false;
  TrashSize trash = {};

  std::string id() const;
  friend bool operator==(const Drive&, const Drive&) = default;
};

struct SkippedItem {
  std::string path;
  std::string reason;
};

// One item moved to a Trash: where it came from and its entry in the Trash's files/ folder.
struct MovedItem {
  std::string original;  // exact bytes
  std::string location;
  std::int64_t bytes = -1;
  std::string time;  // as the action log records it
  std::string identity = {};  // what the log recorded of the item in the Trash; empty in older records

  friend bool operator==(const MovedItem&, const MovedItem&) = default;
};

struct TrashResult {
  std::ptrdiff_t moved = 0;
  std::int64_t movedBytes = 0;
  std::vector<std::string> warnings;
  std::vector<SkippedItem> skipped;
  // What this cleanup moved, as it recorded each move: what "Put back" returns.
  std::vector<MovedItem> movedItems;
};

struct Finding {
  Uuid id = Uuid::random();
  std::string url;
  std::string location;
  std::string kind;
  Verdict verdict = Verdict::unknown;
  std::string what;
  std::int64_t size = -1;
  std::optional<WallTime> modified;
  bool selectable = false;
  bool isArchive = false;
};

enum class CleanKind { contents, whole, simulators };

enum class MediaCache { adobeAudio, thumbnails };

struct Target {
  std::string id;
  std::string title;
  std::string detail;
  Verdict verdict = Verdict::unknown;
  std::vector<std::string> paths;
  CleanKind kind = CleanKind::contents;
  bool onByDefault = false;
  std::vector<std::string> skip;
  std::optional<MediaCache> media;
};

struct BuildRule {
  std::string kind;
};
struct CacheRule {
  std::string targetID;
};
struct ManualRule {};

struct CleanupRequest {
  using Rule = std::variant<BuildRule, CacheRule, ManualRule>;

  std::string url;
  std::string root;
  Rule rule;

  std::string id() const;
};

// What a feature hands to a review: its requests, and what it already refused.
struct CleanupInput {
  std::vector<CleanupRequest> requests;
  std::vector<SkippedItem> blocked;
};

}  // namespace orvane
