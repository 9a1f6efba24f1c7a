#pragma once

// Generated trees for the benchmarks, made under a temporary home folder that the benchmark
// sets before anything reads it, and removed afterwards.

#include <string>

namespace orvane::bench {

// Points HOME and the XDG folders at a new temporary folder; returns the home folder.
std::string useTemporaryHome();

// A tree of exactly `entries` entries (the root included): folders of 200 files each.
void makeFlatTree(const std::string& root, int entries);

// Removes a tree the benchmark made.
void removeTree(const std::string& root);

}  // namespace orvane::bench
