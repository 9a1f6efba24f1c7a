// Nanoseconds per protectionReason call for a ten-component path below the home folder:
// with everything known (as a walk has it), asking the file system whether it is a mount
// root, and resolving the path on every call.

#include <chrono>
#include <cstdio>

#include "core/locations.h"
#include "safety/protection.h"
#include "safety/protection_trail.h"

int main() {
  using namespace orvane;
  using Clock = std::chrono::steady_clock;
  const std::string path = homePath() + "/Projects/app/src/main/java/com/example/feature/Widget.java";
  const PathForms forms{path, path};
  constexpr int kCalls = 200000;

  auto measure = [&](auto&& call) {
    std::size_t found = 0;
    call();  // builds the tables
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) found += call().has_value();
    auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return std::make_pair(elapsed / kCalls, found);
  };
  auto known = measure([&] { return protectionReason(forms, VolumeFact::no); });
  auto asking = measure([&] { return protectionReason(forms); });
  auto resolvedEachTime = measure([&] { return protectionReason(std::string_view(path)); });
  // A walk's way: the entry's state from its folder's and its name.
  const PathForms folderForms{std::string(parentPath(path)), std::string(parentPath(path))};
  const ProtectionTrail folder = ProtectionTrail::of(folderForms);
  auto fromFolder = measure([&] {
    return folder.child(forms, lastComponent(path), VolumeFact::no).reason(forms, VolumeFact::no);
  });
  std::printf("protectionReason, forms and volume known:  %8.0f ns/call\n", known.first);
  std::printf("protectionReason, asking the volume:       %8.0f ns/call\n", asking.first);
  std::printf("protectionReason, resolving the path:      %8.0f ns/call\n", resolvedEachTime.first);
  std::printf("from the folder's state (a walk's entry):  %8.0f ns/call\n", fromFolder.first);
  return known.second + asking.second + resolvedEachTime.second + fromFolder.second == 0 ? 0 : 1;
}
