/*
 * Stands in for stored settings and desktop notifications. A test fills or reads the public fields
 * directly, while the code under test goes through the overridden methods, which count writes and
 * permission requests. Notification answers arrive through the caller's callback before the call
 * returns, unless a permission request is held. Nothing here takes a lock, so uses from several
 * threads must not overlap.
 */
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/notifications.h"
#include "services/settings_store.h"

namespace orvane::test {

class MemorySettings final : public SettingsStore {
 public:
  std::map<std::string, bool> bools;
  std::map<std::string, double> doubles;

  std::optional<bool> readBool(const std::string& key) const override {
    auto found = bools.find(key);
    return found == bools.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<double> readDouble(const std::string& key) const override {
    auto found = doubles.find(key);
    return found == doubles.end() ? std::nullopt : std::optional(found->second);
  }
  void writeBool(const std::string& key, bool value) override {
    ++writes;
    bools[key] = value;
  }
  void writeDouble(const std::string& key, double value) override {
    ++writes;
    doubles[key] = value;
  }
  std::optional<std::map<std::string, std::string>> readDataMap(const std::string& key) const override {
    // A damaged key reads as nullopt even when maps holds a value for it, the same answer as for a
    // missing key.
    if (damaged.contains(key)) return std::nullopt;
    auto found = maps.find(key);
    return found == maps.end() ? std::nullopt : std::optional(found->second);
  }
  bool writeDataMap(const std::string& key, const std::map<std::string, std::string>& value) override {
    ++writes;
    // The count has already gone up: with writable false, one call adds 1 to writes, returns false
    // and leaves maps and damaged as they were. A write that succeeds also ends the damage, so the
    // next read gives the new value.
    if (!writable) return false;
    damaged.erase(key);
    maps[key] = value;
    return true;
  }

  std::optional<std::vector<std::string>> readStringList(const std::string& key) const override {
    auto found = lists.find(key);
    return found == lists.end() ? std::nullopt : std::optional(found->second);
  }
  void writeStringList(const std::string& key, const std::vector<std::string>& value) override {
    ++writes;
    lists[key] = value;
  }

  std::optional<std::string> readString(const std::string& key) const override {
    auto found = strings.find(key);
    return found == strings.end() ? std::nullopt : std::optional(found->second);
  }
  void writeString(const std::string& key, const std::string& value) override {
    ++writes;
    strings[key] = value;
  }

  std::map<std::string, std::map<std::string, std::string>> maps;
  std::map<std::string, std::string> strings;
  std::map<std::string, std::vector<std::string>> lists;
  std::set<std::string> damaged;  // keys whose stored value is not a dictionary of bytes
  int writes = 0;                 // every write, changed or not
  bool writable = true;           // false: dictionaries are refused, as a read-only file would
};

// Accepts (or refuses) every request at once and remembers it.
class FakeNotificationCenter final : public NotificationCenter {
 public:
  std::optional<std::string> refusal;
  std::vector<NotificationRequest> posted;

  void add(const NotificationRequest& request,
           std::function<void(const std::optional<std::string>&)> completion) override {
    // Recorded before the answer, so posted holds refused requests too.
    posted.push_back(request);
    completion(refusal);
  }
  void requestAuthorization(std::function<void(bool)> completion) override {
    ++requests;
    // The lambda reads refusal when it is run, so a test can still change the answer while the
    // request is held. A second held request replaces the first.
    if (holdRequests) heldRequest = [this, completion = std::move(completion)] { completion(!refusal); };
    else completion(!refusal);
  }
  void authorizationStatus(std::function<void(NotificationAuthorization)> completion) override {
    // undetermined wins over refusal, and requestAuthorization leaves it set, so the test must
    // clear it to show an answered prompt.
    completion(undetermined ? NotificationAuthorization::notDetermined
               : refusal    ? NotificationAuthorization::denied
                            : NotificationAuthorization::authorized);
  }
  bool undetermined = false;  // the status before anyone was asked
  int requests = 0;
  // With `holdRequests`, a permission request is answered only when the test runs `heldRequest`
  // (the user still looking at the prompt).
  bool holdRequests = false;
  std::function<void()> heldRequest;
};

}  // namespace orvane::test
