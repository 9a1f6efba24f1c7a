#pragma once

// What a build-file scan never enters and never reports: the one table of skipped places.
// Version control, trash folders, secrets, application data and caches by their name; editor
// and desktop extensions by the end of their path; and the homes of toolchains and package
// managers below the home folder, which hold downloaded code, not the user's projects (Quick
// Clean's rows still measure the caches among them).

#include <string_view>

namespace orvane {

// Whether the scan passes over the entry `name` at `path` (a folder when `isFolder`).
bool isSkippedByScan(std::string_view path, std::string_view name, bool isFolder);

}  // namespace orvane
