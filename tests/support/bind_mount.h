#pragma once

// A folder bind-mounted onto another, in a mount namespace of the test's own where the kernel
// allows one, so that nothing outlives the test. Needs root; tests skip when it fails.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace orvane::test {

class BindMount {
 public:
  BindMount(const std::string& source, const std::string& target) : target_(target) {
    if (::geteuid() != 0) return;
    if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() {
    if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string target_;
  bool mounted_ = false;
};

}  // namespace orvane::test
