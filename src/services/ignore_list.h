#pragma once

// The window's view of what the user said "not this one" about: the ignored finding paths and
// category ids, read once and again after each change made here, with a signal for the views.

#include <QObject>
#include <set>
#include <string>

#include "services/ignored_items.h"
#include "services/settings_store.h"

namespace orvane {

class IgnoreList final : public QObject {
  Q_OBJECT

 public:
  explicit IgnoreList(SettingsStore& settings, QObject* parent = nullptr);

  const std::set<std::string>& findings() const { return findings_; }
  const std::set<std::string>& categories() const { return categories_; }
  bool contains(IgnoredKind kind, const std::string& value) const;

  // Stores the change; the lists follow the settings file as it then is.
  void ignore(IgnoredKind kind, const std::string& value);
  void takeBack(IgnoredKind kind, const std::string& value);
  // Reads the settings again, for a change made by another process (the command line).
  void refresh();

 signals:
  void changed();

 private:
  void reload();  // tells `changed` only when the lists differ

  SettingsStore& settings_;
  std::set<std::string> findings_;
  std::set<std::string> categories_;
};

}  // namespace orvane
