#pragma once

// The single store of folder grants: restored at start, added from a picked or dropped
// folder, removed on request; GrantedPaths always follows `roots`.

#include <QObject>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_picker.h"
#include "services/settings_store.h"

namespace orvane {

class Access final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kKey = "securityScopedBookmarks";

  Access(SettingsStore& settings, FolderPicker& picker, QObject* parent = nullptr);

  // The granted folders that are accessible now, sorted by path.
  const std::vector<std::string>& roots() const { return roots_; }

  void load();
  void setRoots(std::vector<std::string> roots);
  bool add(const std::string& folder);
  void remove(const std::string& folder);
  std::optional<std::string> choose(const std::string& startingAt, const std::string& message);
  void requestHome();

  static std::string homeRequestMessage();
  static constexpr const char* kChooseMessage = "Choose a folder or drive for Orvane to look at.";
  static constexpr const char* kPrompt = "Allow Access";

 signals:
  void rootsChanged();

 private:
  std::map<std::string, std::string> stored() const;

  SettingsStore& settings_;
  FolderPicker& picker_;
  std::vector<std::string> roots_;
};

}  // namespace orvane
