#pragma once

#include <QSettings>
#include <memory>
#include <string>

#include "services/settings_store.h"

namespace orvane {

// The settings as an INI file, by default $XDG_CONFIG_HOME/orvane/orvane.conf. A damaged
// file never stops the program: unreadable values read as absent, other keys stay intact.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();
  explicit QtSettingsStore(const std::string& file);

  std::optional<bool> readBool(const std::string& key) const override;
  std::optional<double> readDouble(const std::string& key) const override;
  void writeBool(const std::string& key, bool value) override;
  void writeDouble(const std::string& key, double value) override;
  std::optional<std::map<std::string, std::string>> readDataMap(const std::string& key) const override;
  bool writeDataMap(const std::string& key, const std::map<std::string, std::string>& value) override;
  std::optional<std::vector<std::string>> readStringList(const std::string& key) const override;
  void writeStringList(const std::string& key, const std::vector<std::string>& value) override;
  std::optional<std::string> readString(const std::string& key) const override;
  void writeString(const std::string& key, const std::string& value) override;

  QSettings& settings() { return *settings_; }

 private:
  std::unique_ptr<QSettings> settings_;
};

// $XDG_CONFIG_HOME/orvane/orvane.conf (default ~/.config/orvane/orvane.conf).
std::string settingsFilePath();

}  // namespace orvane
