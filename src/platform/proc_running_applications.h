#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/running_applications.h"

namespace orvane {

// A Linux program that stands for one of the applications the rules know by identifier.
struct KnownProgram {
  std::string_view folderName;  // a folder the program's executable or argv[0] lives under
  std::string_view bundleIdentifier;
  std::string_view localizedName;
};

// The one table that maps Linux programs to application identifiers; extend it here.
// Only programs that break when their data moves under them belong here. The tools behind the
// Linux cache categories (pip, uv, go, Maven, Gradle, Yarn, pnpm, ccache…) fetch or rebuild what
// is missing, and one busy writing is held off by the recent-change rule; Podman and the Android
// emulator would break, but their categories are never cleaned in bulk.
inline constexpr std::array<KnownProgram, 1> kKnownPrograms{{
    {"android-studio", "com.google.android.studio", "Android Studio"},
}};

// The known program a process is, from its executable's path and its command line as
// /proc/PID/cmdline holds it (arguments ended by NUL bytes); nothing for any other process.
const KnownProgram* knownProgramOf(std::string_view executable, std::string_view commandLine);

// Reads /proc: each process (in process-id order) whose executable path or argv[0] has a
// folder of kKnownPrograms among its components. Processes that cannot be read are passed over.
class ProcRunningApplications final : public RunningApplications {
 public:
  explicit ProcRunningApplications(std::string procRoot = "/proc") : procRoot_(std::move(procRoot)) {}
  std::vector<RunningApplication> current() const override;

 private:
  std::string procRoot_;
};

}  // namespace orvane
