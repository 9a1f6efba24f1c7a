#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The granted roots as standardized, resolved path texts, safe to test from any thread.
// The lock is held only to copy or swap the list, so a test sees the old or the new list whole.
class GrantedPaths {
 public:
  static GrantedPaths& shared();

  void replace(const std::vector<std::string>& roots);
  bool contains(std::string_view location) const;
  // The same test for a path already standardized and resolved.
  bool containsResolved(std::string_view resolvedPath) const;
  std::vector<std::string> paths() const;
  // The deepest granted root that is or holds an already resolved path; empty when none does.
  std::string rootHolding(std::string_view resolvedPath) const;

  using List = std::shared_ptr<const std::vector<std::string>>;
  // The roots as they stand now, unchanged by later replacements (for a walk that asks often).
  List snapshot() const;

  // One thread's copy of the roots, taken again only after a replacement: a walk that asks
  // for every entry pays one atomic load, not the lock and a shared count that every
  // walking thread writes to.
  class Reader {
   public:
    explicit Reader(const GrantedPaths& grants) : grants_(grants) {}
    bool containsResolved(std::string_view resolvedPath);

   private:
    const GrantedPaths& grants_;
    List roots_;
    std::uint64_t seen_ = 0;
  };

 private:
  mutable std::mutex lock_;
  List paths_ = std::make_shared<const std::vector<std::string>>();
  std::atomic<std::uint64_t> replacements_{1};  // a Reader starts at 0, so its first test reads
};

}  // namespace orvane
