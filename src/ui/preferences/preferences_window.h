#pragma once

// Preferences: the appearance, the low-space alerts switch with the notification permission
// behind it, when alerts fire, the switch that measures system storage, and links to the privacy policy, support, the store page and
// sharing it.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "ui/preferences/appearance.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

class AppState;
class Clock;
class NotificationCenter;
class SettingsStore;
class Workspace;

struct PreferencesServices {
  AppState& state;
  SettingsStore& settings;
  NotificationCenter& notifications;
  Workspace& workspace;
  const Clock& clock;
  std::function<void(AppTheme)> applyTheme;
  std::string listing;         // the store page
  std::string supportAddress;  // e-mail
  std::optional<std::string> privacyPolicy;  // the document, when the program ships one
};

class PreferencesWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit PreferencesWindow(PreferencesServices services, QWidget* parent = nullptr);

  // Reads the notification permission again (also done whenever the program becomes active).
  void checkPermission();

  QButtonGroup* appearance() const { return appearance_; }
  QCheckBox* alertsSwitch() const { return alerts_; }
  QLabel* notice() const { return notice_; }
  QCheckBox* systemStorageSwitch() const { return systemStorage_; }
  bool requesting() const { return requesting_; }
  QPushButton* privacyLink() const { return privacy_; }
  QPushButton* supportLink() const { return support_; }
  QPushButton* rateLink() const { return rate_; }
  QToolButton* shareButton() const { return share_; }

 private:
  void chooseTheme(int theme);
  void switchAlerts(bool on);
  void setNotice(std::string_view text);
  void showAlerts();

  PreferencesServices services_;
  bool requesting_ = false;
  QButtonGroup* appearance_ = nullptr;
  QCheckBox* alerts_ = nullptr;
  QLabel* notice_ = nullptr;
  QCheckBox* systemStorage_ = nullptr;
  QPushButton* privacy_ = nullptr;
  QPushButton* support_ = nullptr;
  QPushButton* rate_ = nullptr;
  QToolButton* share_ = nullptr;
};

}  // namespace orvane
