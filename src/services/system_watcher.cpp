#include "services/system_watcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>

#include "services/mount_changes.h"

namespace orvane {

SystemWatcher::SystemWatcher(const VolumeHost& volumes, QObject* parent) : SystemEvents(parent), volumes_(volumes) {
  table_ = parseMountInfo(volumes_.mountInfo());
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

void SystemWatcher::mountTableChanged() {
  if (mountTable_ >= 0) {
    // The kernel raises the condition until the table is read again from the start.
    char buffer[4096];
    ::lseek(mountTable_, 0, SEEK_SET);
    while (::read(mountTable_, buffer, sizeof buffer) > 0) {
    }
  }
  auto now = parseMountInfo(volumes_.mountInfo());
  const auto changes = mountChanges(volumes_, table_, now, watchedFolders_ ? watchedFolders_() : std::vector<std::string>{});
  table_ = std::move(now);
  for (const auto& point : changes.mounted) emit mounted(QByteArray(point.data(), static_cast<qsizetype>(point.size())));
  // A drive that changed its place without a new mount point of its own still changes the list.
  if (changes.unmounted || (changes.drives && changes.mounted.empty())) emit unmounted();
}

void SystemWatcher::handlePrepareForSleep(bool goingToSleep) {
  if (!goingToSleep) emit woke();
}

}  // namespace orvane
