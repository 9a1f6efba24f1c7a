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

// What `Access::add` did.
struct GrantResult {
  enum class Outcome {
    granted,         // stored and granted
    alreadyCovered,  // inside a granted folder already; nothing stored
    notAFolder,      // missing, not a folder, or unreadable; nothing stored
    notSaved,        // the settings could not be written; nothing granted
  };
  Outcome outcome = Outcome::notAFolder;
  // The granted folder's real path (granted), or the granted folder that covers it.
  std::string folder;

  // Whether the folder is now covered by a grant.
  explicit operator bool() const { return outcome == Outcome::granted || outcome == Outcome::alreadyCovered; }
};

// What `Access::remove` did.
enum class RemoveOutcome {
  removed,
  notStored,  // no stored grant has this folder's path; nothing changed
  notSaved,   // the settings could not be written; the grant stays
};

class Access final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kKey = "securityScopedBookmarks";

  Access(SettingsStore& settings, FolderPicker& picker, QObject* parent = nullptr);

  // The granted folders that are accessible now, sorted by path.
  const std::vector<std::string>& roots() const { return roots_; }

  // Every stored grant's folder, whether it can be reached now or not.
  std::vector<std::string> storedFolders() const;

  void load();
  void setRoots(std::vector<std::string> roots);
  // Grants and stores a folder under its real path (links resolved), so that a removal by
  // either spelling finds it.
  GrantResult add(const std::string& folder);
  // Forgets every stored grant of the folder, by either spelling or by what its bookmark finds.
  RemoveOutcome remove(const std::string& folder);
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
