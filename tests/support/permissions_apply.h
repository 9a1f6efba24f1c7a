#pragma once

// Makes file permissions apply to the calling thread, and to the threads it starts meanwhile,
// even when the tests run as root, so that a test can meet a folder its account cannot read.
// Root reads every folder through CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH; these are taken
// out of the thread's effective capabilities until the object ends (they stay permitted, so
// they can be taken back). Without them it changes nothing. Note that access(2) raises them
// again for root: ask open(2) whether a folder can be read, never access(2).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane::test {

class PermissionsApply {
 public:
  PermissionsApply() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct changed[2] = {saved_[0], saved_[1]};
    for (unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      changed[capability / 32].effective &= ~(1u << (capability % 32));
    changed_ = ::syscall(SYS_capset, &header_, changed) == 0;
  }
  ~PermissionsApply() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};  // 0: the calling thread
  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
};

}  // namespace orvane::test
