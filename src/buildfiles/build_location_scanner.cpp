#include "buildfiles/build_location_scanner.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "cleanup/inspection.h"
#include "core/granted_paths.h"
#include "core/packages.h"
#include "core/parallel_map.h"
#include "core/paths.h"
#include "core/text_case.h"
#include "core/tree_enumerator.h"
#include "safety/build_recognition.h"
#include "safety/protection.h"

namespace orvane {
namespace {

// Never entered and never reported; on Linux also application sandboxes and caches, and
// (below) trash folders and editor and desktop extensions.
constexpr std::array<std::string_view, 18> kSkipNames{
    ".git", ".Trashes", ".Trash", ".Spotlight-V100", ".fseventsd", "System Volume Information", ".TemporaryItems",
    ".DocumentRevisions-V100", "Library", "Applications", ".ssh", ".gnupg", "private_keys", ".secrets",
    ".var", "snap", ".cache", ".vscode-server"};

// Folders skipped by the end of their path, with a "/" before it.
constexpr std::array<std::string_view, 4> kSkipPathEnds{"/.local/share/Trash", "/.vscode/extensions",
                                                        "/.local/share/gnome-shell/extensions", "/.config/coc"};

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
  if (isOneOf(entry.name, kSkipNames) || entry.name.starts_with("._") || isTopDirectoryTrashName(entry.name))
    return true;
  return std::any_of(kSkipPathEnds.begin(), kSkipPathEnds.end(),
                     [&entry](std::string_view end) { return entry.path.ends_with(end); });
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
    enumerateTree(
        root_, {.skipPackageContents = true}, [this](const EnumeratedEntry& entry) { return visit(entry); },
        [&](const std::string& path, const FsError&) {
          // The location itself that cannot be listed ends the scan; anything below is an issue.
          if (path == root_) locationUnlisted = true;
          else addCappedIssue("Could not inspect " + path);
          return true;
        });
    if (locationUnlisted) return ScanResult{{}, {"Could not list " + location_}};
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
    if (isSkipped(entry)) return Visit::skipDescendants;
    if (entry.level >= options_.limits.level) {
      addCappedIssue("Depth limit: " + entry.path);
      return Visit::skipDescendants;
    }
    if (entry.statError) {
      addCappedIssue("Unreadable metadata: " + entry.path);
      return Visit::skipDescendants;
    }
    if (entry.type == EntryType::symlink) return Visit::skipDescendants;
    if (entry.type != EntryType::directory) return Visit::proceed;

    reportProgress(entry.path);
    if (lowerCased(pathExtension(entry.name)) == "xcarchive") {
      addArchive(entry);
      return Visit::proceed;  // a package: its contents are not entered
    }
    if (isPackageName(entry.name)) return Visit::proceed;

    if (auto match = matchBuildFolder(entry.path, &siblingNames(entry))) {
      if (!protectionReason(entry.path)) {
        auto stat = entry.parent.statChild(entry.name);
        addFinding(entry.path, location_, *match, stat ? std::optional(stat->modified.wallTime()) : std::nullopt);
      }
      return Visit::skipDescendants;
    }
    if (isOneOf(entry.name, kBuildFolderNames) || lowerCased(entry.name).find("deriveddata") != std::string::npos)
      return Visit::skipDescendants;
    return Visit::proceed;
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
    if (options_.inspectFindings) uninspected_.push_back(result_.findings.size());
    result_.findings.push_back(std::move(finding));
  }

  // After the walk, so that the inspections share the threads and the walk does not wait
  // for them; each result lands on its own finding, so the order stays the walk's.
  void inspectFindings() {
    auto outcomes = parallelMap<MeasuredInspection>(
        uninspected_,
        [this](std::size_t index) {
          return inspectAndMeasure(result_.findings[index].url, clock_, stop_, options_.sizeEntryLimit);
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
    auto stat = entry.parent.statChild(entry.name);
    if (stat) archive.modified = stat->modified.wallTime();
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
};

}  // namespace

ScanResult scanBuildLocation(const std::string& location, const ScanProgress& progress, const Clock& clock,
                             std::stop_token stop, const ScanOptions& options) {
  return Scan(location, progress, clock, std::move(stop), options).run();
}

}  // namespace orvane
