// The reference walk the benchmarks compare whole commands with: every entry of a tree read
// with one fstatat relative to its folder's descriptor, links never followed, on one thread
// or on several sharing one stack of folders. Prints the number of entries and their
// allocated bytes. Written with plain POSIX calls and nothing of Orvane's, so it is the least
// a walk that reads every entry's metadata can do.
//
//   fstatat_walk [--threads N] DIR

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Totals {
  long entries = 0;
  long long bytes = 0;
};

// The folders still to list, as open descriptors, shared by the threads.
class Stack {
 public:
  void push(int folder) {
    {
      std::lock_guard guard(lock_);
      folders_.push_back(folder);
    }
    ready_.notify_one();
  }
  // The next folder, or -1 once every folder is listed.
  int take() {
    std::unique_lock guard(lock_);
    ready_.wait(guard, [this] { return !folders_.empty() || listing_ == 0; });
    if (folders_.empty()) return -1;
    int folder = folders_.back();
    folders_.pop_back();
    ++listing_;
    return folder;
  }
  void done() {
    {
      std::lock_guard guard(lock_);
      --listing_;
    }
    ready_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<int> folders_;
  int listing_ = 0;
};

void listFolder(int folder, Stack& stack, Totals& totals) {
  DIR* dir = ::fdopendir(folder);
  if (!dir) {
    ::close(folder);
    return;
  }
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    ++totals.entries;
    if (S_ISREG(info.st_mode)) totals.bytes += static_cast<long long>(info.st_blocks) * 512;
    if (S_ISDIR(info.st_mode)) {
      int child = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) stack.push(child);
    }
  }
  ::closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  const char* root = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) threads = std::atoi(argv[++i]);
    else root = argv[i];
  }
  if (!root || threads < 1) {
    std::fprintf(stderr, "usage: fstatat_walk [--threads N] DIR\n");
    return 2;
  }
  // Every folder waiting on the stack holds a descriptor.
  rlimit files;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  int first = ::open(root, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (first < 0) {
    std::perror(root);
    return 1;
  }
  Stack stack;
  stack.push(first);
  std::vector<Totals> totals(static_cast<std::size_t>(threads));
  std::vector<std::thread> helpers;
  auto work = [&stack](Totals& mine) {
    for (int folder; (folder = stack.take()) >= 0; stack.done()) listFolder(folder, stack, mine);
  };
  for (int t = 1; t < threads; ++t) helpers.emplace_back(work, std::ref(totals[static_cast<std::size_t>(t)]));
  work(totals[0]);
  for (auto& helper : helpers) helper.join();
  Totals all;
  for (const auto& part : totals) all.entries += part.entries, all.bytes += part.bytes;
  std::printf("%ld entries, %lld bytes\n", all.entries + 1, all.bytes);
  return 0;
}
