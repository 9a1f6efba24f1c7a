#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The program's settings ("user defaults"). A value that is absent, or that cannot be read
// as the type asked for, reads as nothing; it never disturbs the other keys.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<bool> readBool(const std::string& key) const = 0;
  virtual std::optional<double> readDouble(const std::string& key) const = 0;
  virtual void writeBool(const std::string& key, bool value) = 0;
  virtual void writeDouble(const std::string& key, double value) = 0;
  // A dictionary from byte strings (paths, kept exactly) to bytes; nothing when it is not one,
  // or holds anything but bytes. Writing tells whether the value reached the store.
  virtual std::optional<std::map<std::string, std::string>> readDataMap(const std::string& key) const = 0;
  virtual bool writeDataMap(const std::string& key, const std::map<std::string, std::string>& value) = 0;
  // A list of byte strings (paths); nothing when the value is not one.
  virtual std::optional<std::vector<std::string>> readStringList(const std::string& key) const = 0;
  virtual void writeStringList(const std::string& key, const std::vector<std::string>& value) = 0;
  // One byte string (it may hold paths); nothing when the value is not one.
  virtual std::optional<std::string> readString(const std::string& key) const = 0;
  virtual void writeString(const std::string& key, const std::string& value) = 0;
  // Reads the store again after another process may have changed it (the command line can
  // change the file while the window is open); a store held only in memory has nothing to do.
  virtual void readAgain() {}
};

}  // namespace orvane
