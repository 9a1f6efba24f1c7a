#include "services/bounded_volumes.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace orvane {

struct BoundedVolumeHost::Reads {
  struct Read {
    bool done = false;
    std::optional<VolumeCapacity> capacity;
  };
  std::mutex lock;
  std::condition_variable finished;
  std::map<std::string, std::shared_ptr<Read>> running;  // by path
};

BoundedVolumeHost::BoundedVolumeHost(const VolumeHost& host, std::chrono::milliseconds limit)
    : host_(host), limit_(limit), reads_(std::make_shared<Reads>()) {}

BoundedVolumeHost::~BoundedVolumeHost() = default;

std::optional<VolumeCapacity> BoundedVolumeHost::capacity(const std::string& path) const {
  std::unique_lock lock(reads_->lock);
  // A read of this path that overran is still stuck: asking again would only strand another thread.
  if (reads_->running.contains(path)) return std::nullopt;
  auto read = std::make_shared<Reads::Read>();
  reads_->running.emplace(path, read);
  std::thread([reads = reads_, read, path, &host = host_] {
    auto capacity = host.capacity(path);
    std::lock_guard done(reads->lock);
    read->capacity = capacity;
    read->done = true;
    reads->running.erase(path);
    reads->finished.notify_all();
  }).detach();
  if (!reads_->finished.wait_for(lock, limit_, [&read] { return read->done; })) return std::nullopt;
  return read->capacity;
}

}  // namespace orvane
