#pragma once

// Generated trees for the benchmarks, made under a temporary home folder that the benchmark
// sets before anything reads it, and removed afterwards.

#include <functional>
#include <string>

namespace orvane::bench {

// Points HOME and the XDG folders at a new temporary folder; returns the home folder.
std::string useTemporaryHome();

// A tree of exactly `entries` entries (the root included): folders of 200 files each.
void makeFlatTree(const std::string& root, int entries);

// A wide tree of about `entries` entries: `children` folders at the top, each holding
// folders of 100 files; every 500th file gains a hard link and every 1000th a symbolic link.
void makeWideTree(const std::string& root, int children, int entries);

// A projects tree: `projects` projects, each with node_modules, .git, build, dist, .gradle,
// Pods and .build folders and sources, about `entriesPerProject` entries each.
void makeProjectsTree(const std::string& root, int projects, int entriesPerProject);

// Runs a shell command line made of the benchmark's own paths; its output is discarded.
void runQuietly(const std::string& commandLine);

// The shortest of `runs` timed runs of `work`, in milliseconds.
double bestOf(int runs, const std::function<void()>& work);

// Removes a tree the benchmark made.
void removeTree(const std::string& root);

}  // namespace orvane::bench
