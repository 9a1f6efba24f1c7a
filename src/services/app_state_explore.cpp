// Explore: browsing granted folders one level at a time, sizes filled in as they arrive.
// Listing a folder (and describing each entry) takes long for a big folder, so it runs on
// the pool like the sizes; the views see `scanning` and no entries meanwhile.

#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>

#include "cleanup/execution.h"
#include "cleanup/published.h"
#include "cleanup/task_group.h"
#include "explore/folder_listing.h"
#include "quickclean/size_measurement.h"
#include "services/app_state.h"

namespace orvane {

void AppState::open(const std::string& folder) {
  setStack({folder});
  reload();
}

void AppState::enter(const Entry& entry) {
  if (!entry.isDir || entry.isPackage) return;
  auto stack = stack_;
  stack.push_back(entry.url);
  setStack(std::move(stack));
  reload();
}

void AppState::close() {
  if (scanTask_) scanTask_->request_stop();
  scanTask_.reset();
  entryPublication_.cancel();
  sizesMeasured_ = false;
  setStack({});
  setEntries({});
  setScanning(false);  // the cancelled size task will not say so
}

void AppState::navigate(std::size_t position) {
  if (position + 1 < stack_.size()) setStack({stack_.begin(), stack_.begin() + static_cast<std::ptrdiff_t>(position) + 1});
  reload();
}

void AppState::reload() {
  if (scanTask_) scanTask_->request_stop();
  scanTask_.reset();
  entryPublication_.cancel();
  sizesMeasured_ = false;
  if (stack_.empty()) {
    setEntries({});
    setScanning(false);
    return;
  }
  setScanIssue(std::nullopt);
  setEntries({});
  setScanning(true);
  auto work = std::make_shared<std::stop_source>();
  scanTask_ = work;
  pool_.start([this, work, folder = stack_.back()] {
    FolderListing listing = listFolderEntries(folder);
    if (work->stop_requested()) return;
    std::vector<std::function<std::pair<std::string, std::int64_t>()>> jobs;
    for (const Entry& entry : listing.entries)
      jobs.push_back([url = entry.url, stop = work->get_token()] { return std::pair(url, allocatedSize(url, stop)); });
    const bool ok = listing.listed;
    auto entries = std::make_shared<SizedEntries>(std::move(listing.entries));
    // Posted before any size, so the entries are in place when the first one arrives.
    mainThread_.post([this, work, ok, entries, issue = std::move(listing.issue)]() mutable {
      if (scanTask_ == work) listed(std::move(issue), ok, std::move(*entries));
    });
    if (!ok) return;
    startTaskGroup<std::pair<std::string, std::int64_t>>(
        pool_, mainThread_, std::move(jobs),
        [this, work](std::pair<std::string, std::int64_t> measured) { sizeMeasured(work, measured.first, measured.second); },
        [this, work] { sizesFinished(work); });
  });
}

void AppState::listed(std::optional<std::string> issue, bool ok, SizedEntries entries) {
  setScanIssue(std::move(issue));
  setEntries(std::move(entries));
  if (ok) return;
  setScanning(false);
  scanTask_.reset();
}

void AppState::sizeMeasured(const Work& work, const std::string& url, std::int64_t size) {
  if (scanTask_ != work || work->stop_requested()) return;
  if (entries_.setSize(url, size)) entryPublication_.changed();
}

void AppState::sizesFinished(const Work& work) {
  if (scanTask_ != work || work->stop_requested()) return;
  sizesMeasured_ = true;
  entryPublication_.flush();
  finishSizesWhenOrdered();
}

void AppState::finishSizesWhenOrdered() {
  // Scanning ends with the entries in their final order.
  if (!sizesMeasured_ || ordering_) return;
  sizesMeasured_ = false;
  setScanning(false);
  if (std::any_of(entries().begin(), entries().end(), [](const Entry& entry) { return entry.size < 0; }))
    setScanIssue(std::string(sentences::sizesIncomplete));
}

void AppState::publishEntries() {
  // Sorting a big folder takes longer than a frame: the order is worked out on a thread of its
  // own from a copy of the sizes, and the main thread only takes it (no entry moves). One order
  // at a time; sizes that arrive meanwhile make one more.
  if (ordering_) {
    orderAgain_ = true;
    return;
  }
  ordering_ = true;
  orderPool_.start([this, listing = listing_, sizes = entries_.sizesByPlace(), current = entries_.order()]() mutable {
    auto order = std::make_shared<EntryOrder>(largestFirst(sizes, std::move(current)));
    mainThread_.post([this, listing, order] { ordered(listing, std::move(*order)); });
  });
}

void AppState::ordered(std::uint64_t listing, EntryOrder order) {
  ordering_ = false;
  if (listing == listing_) {
    entries_.apply(std::move(order));
    emit entriesChanged();
  }
  if (std::exchange(orderAgain_, false)) publishEntries();
  else finishSizesWhenOrdered();
}

void AppState::reviewExplore(const std::vector<std::string>& urls) {
  services_.coordinator.startReview([requests = manualRequests(urls)] { return CleanupInput{requests, {}}; },
                                    [self = QPointer<AppState>(this)](const TrashResult& result) {
                                      if (self) self->exploreFinished(result);
                                    });
}

void AppState::exploreFinished(const TrashResult& result) {
  lastResult_ = result;
  lastPutBack_.reset();
  emit lastResultChanged();
  if (movedLoaded_) loadMoved();
  publish(this, lastTrashed_, std::optional(summaryText(result)), &AppState::lastTrashedChanged);
  trashSizes_.forget();
  refresh();
  reload();
}

void AppState::setStack(std::vector<std::string> stack) { publish(this, stack_, std::move(stack), &AppState::stackChanged); }

void AppState::setEntries(SizedEntries entries) {
  entries_ = std::move(entries);
  ++listing_;
  emit entriesChanged();
}

void AppState::setScanIssue(std::optional<std::string> issue) {
  publish(this, scanIssue_, std::move(issue), &AppState::scanIssueChanged);
}

void AppState::setScanning(bool scanning) { publish(this, scanning_, scanning, &AppState::scanningChanged); }

}  // namespace orvane
