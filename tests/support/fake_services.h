#pragma once

#include <map>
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
  void writeBool(const std::string& key, bool value) override { bools[key] = value; }
  void writeDouble(const std::string& key, double value) override { doubles[key] = value; }
};

// Accepts (or refuses) every request at once and remembers it.
class FakeNotificationCenter final : public NotificationCenter {
 public:
  std::optional<std::string> refusal;
  std::vector<NotificationRequest> posted;

  void add(const NotificationRequest& request,
           std::function<void(const std::optional<std::string>&)> completion) override {
    posted.push_back(request);
    completion(refusal);
  }
  void requestAuthorization(std::function<void(bool)> completion) override { completion(!refusal); }
};

}  // namespace orvane::test
