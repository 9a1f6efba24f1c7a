#include "buildfiles/build_location_scanner.h"

#include <algorithm>
#include <array>
#include <future>
#include <optional>
#include <unordered_map>

#include "buildfiles/listed_cache_tags.h"
#include "buildfiles/project_ages.h"
#include "buildfiles/scan_skips.h"
#include "cleanup/inspection.h"
#include "core/granted_paths.h"
#include "core/packages.h"
#include "core/parallel_map.h"
#include "core/paths.h"
#include "core/text_case.h"
#include "core/tree_enumerator.h"
#include "platform/files_in_use.h"
#include "safety/build_recognition.h"
#include "safety/cache_tag.h"
#include "safety/protection.h"

namespace orvane {
namespace {

// Not entered when the matcher does not recognise them.
constexpr std::array<std::string_view, 14> kBuildFolderNames{
    "node_modules", "Pods", ".gradle", ".build", ".next", ".turbo", ".expo", ".cxx", "Carthage", ".venv", "venv",
    "__pycache__", ".yarn", ".pnpm-store"};

constexpr std::string_view kPlaceSeparator = " \u203A ";

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (auto candidate : names)
    if (name == candidate) return true;
  return false;
}

bool isSkipped(const EnumeratedEntry& entry) {
  return isSkippedByScan(entry.path, entry.name, entry.type == EntryType::directory);
}

class Scan {
 public:
  Scan(const std::string& location, const ScanProgress& progress, const Clock& clock, std::stop_token stop,
       const ScanOptions& options)
      : location_(location), root_(standardized(location)), progress_(progress), clock_(clock), stop_(std::move(stop)), options_(options) {}

  ScanResult run() {
    if (!GrantedPaths::shared().contains(location_) || root_ != resolved(root_)) {
      result_.issues.push_back("Access unavailable or redirected: " + location_);
      return std::move(result_);
    }
    if (auto match = matchBuildFolder(location_); match && !protectionReason(location_)) {
      addFinding(location_, std::string(parentPath(location_)), *match, std::nullopt);
      inspectFindings();
      return std::move(result_);
    }

    start_ = lastReport_ = clock_.uptime();
    bool locationUnlisted = false;
    const bool whole = enumerateTree(
        root_,
        {.skipPackageContents = true,
         .prefetchStatIn = [this](const std::string& folder, int level, const std::vector<DirEntry>& entries) {
           return readsTimesIn(folder, level, entries);
         }},
        [this](const EnumeratedEntry& entry) { return visit(entry); },
        [&](const std::string& path, const FsError&) {
          // The location itself that cannot be listed ends the scan; anything below is an issue.
          if (path == root_) locationUnlisted = true;
          else addCappedIssue("Could not inspect " + path);
          ages_.cut();  // the folder the walk just went into
          return true;
        });
    if (locationUnlisted) return ScanResult{{}, {"Could not list " + location_}, {}};
    if (whole) ages_.finish();
    inspectFindings();
    return std::move(result_);
  }

 private:
  Visit visit(const EnumeratedEntry& entry) {
    if (stop_.stop_requested()) {
      result_.issues.push_back("Scan cancelled.");
      return Visit::stop;
    }
    if (++visited_ > options_.limits.entries || clock_.uptime() - start_ > options_.limits.time) {
      result_.issues.push_back("Search limit reached in " + location_ + ". Choose a smaller folder.");
      return Visit::stop;
    }
    ages_.reach(entry.level);
    const std::optional<bool> tagged = listedTags_.take(entry.level, entry.path);
    if (isSkipped(entry)) {
      if (!isVersionControlFolder(entry.name)) countAge(entry);
      return Visit::skipDescendants;
    }
    if (entry.level >= options_.limits.level) {
      addCappedIssue("Depth limit: " + entry.path);
      ages_.cut();
      return Visit::skipDescendants;
    }
    if (entry.statError) {
      addCappedIssue("Unreadable metadata: " + entry.path);
      ages_.cut();
      return Visit::skipDescendants;
    }
    if (entry.type == EntryType::symlink) {
      countAge(entry);
      return Visit::skipDescendants;
    }
    if (entry.type != EntryType::directory) {
      countAge(entry);
      return Visit::proceed;
    }

    reportProgress(entry.path);
    if (lowerCased(pathExtension(entry.name)) == "xcarchive") {
      addArchive(entry);
      return Visit::proceed;  // a package: its contents are not entered
    }
    if (isPackageName(entry.name)) {
      countAge(entry);
      ages_.cut();  // its contents are not entered
      return Visit::proceed;
    }

    // Version control holds no projects, and its times say nothing of work on one.
    if (isVersionControlFolder(entry.name)) return Visit::skipDescendants;
    if (auto match = matchBuildFolder(entry.path, &siblingNames(entry), tagged)) {
      if (!protectionReason(entry.path)) {
        ages_.awaitProject(entry.path);
        addFinding(entry.path, location_, *match, entry.stat ? std::optional(entry.stat->modified.wallTime()) : std::nullopt);
      }
      return Visit::skipDescendants;
    }
    if (isOneOf(entry.name, kBuildFolderNames) || lowerCased(entry.name).find("deriveddata") != std::string::npos)
      return Visit::skipDescendants;
    countAge(entry);
    ages_.open(entry.path, entry.level);
    return Visit::proceed;
  }

  // Entries whose times were not read lie outside every project (readsTimesIn).
  void countAge(const EnumeratedEntry& entry) {
    if (entry.stat) ages_.count(entry.stat->modified.wallTime());
  }

  // Only a folder with a build or dependency folder among its entries is a finding's project,
  // so entries' times are read only in a folder whose listing says it may be one, and
  // everywhere below it. `level` is the entries' level; the walk enters folders in pre-order,
  // so a folder entered at or above the project's level lies outside it.
  bool readsTimesIn(const std::string& folder, int level, const std::vector<DirEntry>& entries) {
    listedTags_.list(level);
    if (projectLevel_ && level - 1 <= *projectLevel_) projectLevel_.reset();
    if (!projectLevel_ && mayHoldFinding(folder, level, entries)) projectLevel_ = level - 1;
    return projectLevel_.has_value();
  }

  // Whether an entry may become a finding when the walk reaches it (a superset of visit()'s
  // rule): a folder the walk examines whose name a rule gives, or which tags itself as a cache.
  // The names first: a tag costs reads, and each one read is kept for visit().
  bool mayHoldFinding(const std::string& folder, int level, const std::vector<DirEntry>& entries) {
    if (level >= options_.limits.level) return false;
    std::vector<std::string> examined;  // the folders visit() would try to match
    for (const DirEntry& entry : entries) {
      if (entry.type != EntryType::directory && entry.type != EntryType::unknown) continue;
      if (isVersionControlFolder(entry.name) || isPackageName(entry.name) ||
          lowerCased(pathExtension(entry.name)) == "xcarchive")
        continue;
      std::string path = appendComponent(folder, entry.name);
      if (isSkippedByScan(path, entry.name, true)) continue;
      if (mayBeNamedBuildFolder(entry.name)) return true;
      examined.push_back(std::move(path));
    }
    for (std::string& path : examined) {
      const bool tagged = tagsItselfAsCache(path);
      listedTags_.remember(level, std::move(path), tagged);
      if (tagged) return true;
    }
    return false;
  }

  // The names beside an entry are its parent's listing, already read by the enumeration.
  const NameSet& siblingNames(const EnumeratedEntry& entry) {
    std::string parent(parentPath(entry.path));
    auto cached = siblingCache_.find(parent);
    if (cached != siblingCache_.end()) return cached->second;
    if (siblingCache_.size() > options_.limits.siblingCacheParents) siblingCache_.clear();
    NameSet names;
    for (const auto& sibling : entry.siblings) names.insert(sibling.name);
    return siblingCache_.emplace(std::move(parent), std::move(names)).first->second;
  }

  void addFinding(const std::string& url, std::string location, const BuildMatch& match,
                  std::optional<WallTime> modified) {
    Finding finding;
    finding.url = url;
    finding.location = std::move(location);
    finding.kind = match.kind;
    finding.verdict = match.verdict;
    finding.what = match.what;
    finding.modified = modified;
    finding.selectable = true;
    if (options_.inspectFindings) {
      uninspected_.push_back(result_.findings.size());
      // The pass over the processes runs beside the rest of the walk, which keeps one core busy.
      if (!inUse_.valid()) inUse_ = std::async(std::launch::async, [] { return FilesInUse::read(); });
    }
    result_.findings.push_back(std::move(finding));
  }

  // After the walk, so that the inspections share the threads and the walk does not wait
  // for them; each result lands on its own finding, so the order stays the walk's.
  // One pass over the processes serves every finding of the scan.
  void inspectFindings() {
    if (uninspected_.empty()) return;
    const FilesInUse inUse = inUse_.get();
    auto outcomes = parallelMap<MeasuredInspection>(
        uninspected_,
        [this, &inUse](std::size_t index) {
          return inspectAndMeasure(result_.findings[index].url, clock_, stop_, options_.sizeEntryLimit, &inUse);
        },
        {}, options_.inspectionThreads);
    for (std::size_t i = 0; i < uninspected_.size(); ++i) {
      Finding& finding = result_.findings[uninspected_[i]];
      if (outcomes[i].failure) {
        finding.verdict = Verdict::unknown;
        finding.selectable = false;
        finding.what = std::string(kBlockedFindingPrefix) + outcomes[i].failure->message;
      } else {
        finding.size = outcomes[i].size;
      }
    }
  }

  void addArchive(const EnumeratedEntry& entry) {
    Finding archive;
    archive.url = entry.path;
    archive.location = location_;
    archive.kind = std::string(kArchiveKind);
    archive.verdict = Verdict::caution;
    if (entry.stat) {
      archive.modified = entry.stat->modified.wallTime();
    } else if (auto stat = entry.parent.statChild(entry.name)) {
      archive.modified = stat->modified.wallTime();
    }
    archive.selectable = true;
    archive.isArchive = true;
    result_.findings.push_back(std::move(archive));
  }

  void addCappedIssue(std::string issue) {
    if (result_.issues.size() < options_.limits.issues) result_.issues.push_back(std::move(issue));
  }

  void reportProgress(const std::string& path) {
    const auto now = clock_.uptime();
    if (!progress_ || now - lastReport_ <= options_.limits.progressInterval) return;
    lastReport_ = now;
    std::string place(lastComponent(location_));
    int added = 0;
    forEachPathName(std::string_view(path).substr(root_.size()), [&](std::string_view name) {
      place.append(kPlaceSeparator).append(name);
      return ++added < 2;
    });
    progress_(place, result_.findings.size());
  }

  const std::string location_;
  const std::string root_;  // the location standardized: where the enumeration starts
  const ScanProgress& progress_;
  const Clock& clock_;
  const std::stop_token stop_;
  const ScanOptions& options_;
  ScanResult result_;
  std::size_t visited_ = 0;
  std::chrono::nanoseconds start_{0}, lastReport_{0};
  std::unordered_map<std::string, NameSet> siblingCache_;
  std::vector<std::size_t> uninspected_;  // positions in result_.findings
  std::future<FilesInUse> inUse_;         // one pass for every inspection, from the first finding on
  std::optional<int> projectLevel_;       // of the project folder the walk is in (readsTimesIn)
  ListedCacheTags listedTags_;            // the tags mayHoldFinding read, until visit() reaches their folders
  ProjectAges ages_{result_.projectModified, root_};
};

}  // namespace

ScanResult scanBuildLocation(const std::string& location, const ScanProgress& progress, const Clock& clock,
                             std::stop_token stop, const ScanOptions& options) {
  return Scan(location, progress, clock, std::move(stop), options).run();
}

}  // namespace orvane
