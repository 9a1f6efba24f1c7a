#include "services/system_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <algorithm>
#include <iterator>
#include <vector>

#include "services/mount_info.h"

namespace orvane {

SystemWatcher::SystemWatcher(const VolumeHost& volumes, QObject* parent) : SystemEvents(parent), volumes_(volumes) {
  known_ = mountPoints();
  mountTable_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (mountTable_ >= 0) {
    // Changes of the mount table show as an exceptional condition, never as readable data.
    notifier_ = std::make_unique<QSocketNotifier>(mountTable_, QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { mountTableChanged(); });
  }
  QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), this, SLOT(handlePrepareForSleep(bool)));
}

SystemWatcher::~SystemWatcher() {
  notifier_.reset();
  if (mountTable_ >= 0) ::close(mountTable_);
}

std::set<std::string> SystemWatcher::mountPoints() const {
  std::set<std::string> points;
  for (const auto& mount : parseMountInfo(volumes_.mountInfo())) points.insert(mount.mountPoint);
  return points;
}

void SystemWatcher::mountTableChanged() {
  // The kernel raises the condition until the table is read again from the start.
  char buffer[4096];
  ::lseek(mountTable_, 0, SEEK_SET);
  while (::read(mountTable_, buffer, sizeof buffer) > 0) {
  }
  std::set<std::string> now = mountPoints();
  std::vector<std::string> added;
  std::copy_if(now.begin(), now.end(), std::back_inserter(added), [this](const auto& point) { return !known_.contains(point); });
  const bool removed = std::any_of(known_.begin(), known_.end(), [&now](const auto& point) { return !now.contains(point); });
  known_ = std::move(now);
  for (const auto& point : added) emit mounted(QByteArray(point.data(), static_cast<qsizetype>(point.size())));
  if (removed) emit unmounted();
}

void SystemWatcher::handlePrepareForSleep(bool goingToSleep) {
  if (!goingToSleep) emit woke();
}

}  // namespace orvane
