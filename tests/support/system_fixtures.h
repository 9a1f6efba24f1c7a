#pragma once

// The system storage's places inside a fixture tree, laid out as on the machine below `below`
// (var/log/journal, var/lib/snapd/snaps, snap/NAME/current …), and a filled set of them.

#include <string>
#include <string_view>

#include "quickclean/system_storage.h"
#include "support/fixture_tree.h"

namespace orvane::test {

inline SystemLocations systemLocationsIn(const FixtureTree& tree, std::string_view below = "") {
  const std::string base = below.empty() ? std::string() : std::string(below) + "/";
  auto at = [&](const char* relative) { return tree.path(base + relative); };
  return {{at("var/log/journal"), at("run/log/journal")},
          at("var/cache/apt/archives"),
          {at("var/lib/flatpak"), at("home/.local/share/flatpak")},
          at("var/lib/snapd/snaps"),
          {at("snap"), at("var/lib/snapd/snap")}};
}

// A journal, an APT cache, one Flatpak app whose files are linked from its repository, and
// two snaps with a disabled revision each; every row has something to show.
inline void fillSystemStorage(FixtureTree& tree, std::string_view below = "") {
  const std::string base = below.empty() ? std::string() : std::string(below) + "/";
  tree.file(base + "var/log/journal/4f1c/system.journal", std::string(1'200'000, 'j'));
  tree.file(base + "var/log/journal/4f1c/user-1000.journal", std::string(400'000, 'j'));
  tree.file(base + "var/cache/apt/archives/firefox-esr_115.9_amd64.deb", std::string(900'000, 'd'));
  tree.file(base + "var/lib/flatpak/repo/objects/3f/a1b2.file", std::string(700'000, 'f'));
  tree.hardLink(base + "var/lib/flatpak/app/org.example.Tool/x86_64/stable/active/files/bin/tool",
                base + "var/lib/flatpak/repo/objects/3f/a1b2.file");
  tree.file(base + "var/lib/snapd/snaps/firefox_4100.snap", std::string(600'000, 's'));
  tree.file(base + "var/lib/snapd/snaps/firefox_4200.snap", std::string(600'000, 's'));
  tree.file(base + "var/lib/snapd/snaps/core22_1000.snap", std::string(300'000, 's'));
  tree.file(base + "var/lib/snapd/snaps/core22_1122.snap", std::string(300'000, 's'));
  tree.link(base + "snap/firefox/current", "4200");
  tree.link(base + "snap/core22/current", "1122");
}

}  // namespace orvane::test
