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

enum class NotificationAuthorization { notDetermined, denied, authorized };

// The desktop's notification service. Completions may come later, on the thread that asked.
class NotificationCenter {
 public:
  virtual ~NotificationCenter() = default;
  // Submits a request; `completion` gets nothing when it was accepted, else the reason.
  virtual void add(const NotificationRequest& request,
                   std::function<void(const std::optional<std::string>& error)> completion) = 0;
  // Asks for permission to notify; tells whether notifications can be shown.
  virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
  // Whether notifications may be shown, without asking anyone.
  virtual void authorizationStatus(std::function<void(NotificationAuthorization)> completion) = 0;
};

}  // namespace orvane
