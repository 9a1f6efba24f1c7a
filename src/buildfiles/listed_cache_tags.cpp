#include "buildfiles/listed_cache_tags.h"

namespace orvane {

ListedCacheTags::Listing& ListedCacheTags::at(int level) {
  const auto index = static_cast<std::size_t>(level);
  if (levels_.size() <= index) levels_.resize(index + 1);
  return levels_[index];
}

void ListedCacheTags::list(int level) { at(level) = {}; }

void ListedCacheTags::remember(int level, std::string path, bool tagged) {
  at(level).answers.emplace_back(std::move(path), tagged);
}

// The answers are a subsequence of the listing, asked in the same order: only the next one can match.
std::optional<bool> ListedCacheTags::take(int level, const std::string& path) {
  const auto index = static_cast<std::size_t>(level);
  if (index >= levels_.size()) return std::nullopt;
  Listing& listing = levels_[index];
  if (listing.next == listing.answers.size() || listing.answers[listing.next].first != path) return std::nullopt;
  return listing.answers[listing.next++].second;
}

}  // namespace orvane
