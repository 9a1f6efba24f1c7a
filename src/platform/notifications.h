#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvane {

struct NotificationRequest {
  std::string identifier;  // a later request with the same identifier replaces the earlier
  std::string title;
  std::string body;
  bool defaultSound = true;
};

// The desktop's notification service.
class NotificationCenter {
 public:
  virtual ~NotificationCenter() = default;
  // Submits a request; `completion` gets nothing when it was accepted, else the reason.
  virtual void add(const NotificationRequest& request,
                   std::function<void(const std::optional<std::string>& error)> completion) = 0;
  // Whether notifications can be shown at all.
  virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
};

}  // namespace orvane
