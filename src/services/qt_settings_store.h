#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "services/settings_store.h"

namespace orvane {

// The settings as an INI file, by default $XDG_CONFIG_HOME/orvane/orvane.conf. A damaged
// file never stops the program: unreadable values read as absent, other keys stay intact. A
// file that would hang or crash Qt's reading (damaged_settings.h) is set aside before Qt
// opens it, and the store starts empty.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();
  explicit QtSettingsStore(const std::string& file);

  // The sentence for the user when the file was damaged; nothing when it was sound or absent.
  const std::optional<std::string>& damageNotice() const { return damageNotice_; }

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
  void readAgain() override { syncFile(); }

  QSettings& settings() { return *settings_; }

 private:
  // Writes the changes, checking the file again first.
  void syncFile();

  std::string file_;
  std::optional<std::string> damageNotice_;
  // Where the settings live for this run when a damaged file could not be set aside.
  std::unique_ptr<QTemporaryDir> unsavedFolder_;
  std::unique_ptr<QSettings> settings_;
};

// $XDG_CONFIG_HOME/orvane/orvane.conf (default ~/.config/orvane/orvane.conf).
std::string settingsFilePath();

}  // namespace orvane
