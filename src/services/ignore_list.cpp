/*
 * Holds the stored ignore lists as two sets in memory for quick lookups. A change goes to the
 * settings first and the sets are then rebuilt from there, so they show what was saved and not
 * merely what was asked for.
 */
#include "services/ignore_list.h"

namespace orvane {

IgnoreList::IgnoreList(SettingsStore& settings, QObject* parent) : QObject(parent), settings_(settings) { reload(); }

bool IgnoreList::contains(IgnoredKind kind, const std::string& value) const {
  return (kind == IgnoredKind::finding ? findings_ : categories_).contains(value);
}

void IgnoreList::ignore(IgnoredKind kind, const std::string& value) {
  if (IgnoredItems(settings_).add(kind, {value}) == IgnoreChange::changed) reload();
}

void IgnoreList::takeBack(IgnoredKind kind, const std::string& value) {
  if (IgnoredItems(settings_).remove(kind, {value}) == IgnoreChange::changed) reload();
}

void IgnoreList::refresh() {
  // Has to come before reload, which builds the sets from what settings_ holds at that moment.
  settings_.readAgain();
  reload();
}

void IgnoreList::reload() {
  const IgnoredItems stored(settings_);
  const auto findings = stored.list(IgnoredKind::finding);
  const auto categories = stored.list(IgnoredKind::category);
  std::set<std::string> newFindings(findings.begin(), findings.end()), newCategories(categories.begin(), categories.end());
  if (newFindings == findings_ && newCategories == categories_) return;
  findings_ = std::move(newFindings);
  categories_ = std::move(newCategories);
  // Sent after both sets are replaced, so a slot called directly sees the new lists.
  emit changed();
}

}  // namespace orvane
