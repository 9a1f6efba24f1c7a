// Builds each state worth looking at on the real window, with the real models over fake host
// services inside a temporary home, and writes one PNG per state and palette:
//   screenshot_gallery DIR [STATE]...
// Dialogs are drawn over their window as the user sees them.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <QToolButton>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>

#include "buildfiles/build_state.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "platform/freedesktop_trash.h"
#include "quickclean/target_catalogue.h"
#include "services/app_state.h"
#include "services/drives.h"
#include "services/growth_history.h"
#include "services/growth_store.h"
#include "services/ignored_items.h"
#include "support/build_fixtures.h"
#include "support/fake_login_item.h"
#include "support/fake_picker.h"
#include "support/fake_running_applications.h"
#include "support/fake_services.h"
#include "support/fake_volumes.h"
#include "support/fake_workspace.h"
#include "support/fixture_tree.h"
#include "support/qt_application.h"
#include "support/permissions_apply.h"
#include "support/system_fixtures.h"
#include "support/temporary_home.h"
#include "ui/access/access_sheet.h"
#include "ui/build_files/build_files_view.h"
#include "ui/explore/explore_view.h"
#include "ui/explore/trash_panel.h"
#include "ui/look/palettes.h"
#include "ui/moved/moved_sheet.h"
#include "ui/preferences/appearance.h"
#include "ui/preferences/preferences_window.h"
#include "ui/quick_clean/quick_clean_view.h"
#include "ui/review/review_sheet.h"
#include "ui/tray/tray.h"
#include "ui/widgets/drops.h"
#include "ui/window/main_window.h"
#include "ui/window/result_banner.h"
#include "accessible_walk.h"

namespace orvane {
namespace {

using test::waitUntil;

// The real Trash, made to wait while a picture of the running cleanup is taken.
class HeldTrash final : public Trash {
 public:
  explicit HeldTrash(const Clock& clock) : trash_(clock) {}
  // While held is true the calling thread sleeps in 5 ms steps before anything is moved, so the
  // item is still in its old place during the picture. Once held is false the real move goes ahead
  // and its result is returned unchanged. settle, putBack and recoverInterruptedMoves pass
  // straight through and do not wait.
  Result<TrashedItem> moveToTrash(const std::string& location, const ItemIdentity& expected) override {
    while (held) QThread::msleep(5);
    return trash_.moveToTrash(location, expected);
  }
  void settle(const TrashedItem& item) override { trash_.settle(item); }
  Status putBack(const TrashedItem& item) override { return trash_.putBack(item); }
  std::vector<InterruptedMove> recoverInterruptedMoves(const std::vector<std::string>& originals) override {
    return trash_.recoverInterruptedMoves(originals);
  }
  // Atomic because the main thread sets and clears it while the thread doing the move polls it.
  std::atomic<bool> held = false;

 private:
  FreedesktopTrash trash_;
};

// The clock of the build state, made to wait on the scanning thread while a picture of a
// scan in progress is taken.
class HeldClock final : public Clock {
 public:
  explicit HeldClock(const Clock& clock) : clock_(clock) {}
  WallTime now() const override { return clock_.now(); }
  // Only threads other than the main one wait here. The main thread has to go on reading the
  // clock, since it draws the picture and is the one that later clears held. now() does not wait
  // on any thread.
  std::chrono::nanoseconds uptime() const override {
    while (held && QThread::currentThread() != QCoreApplication::instance()->thread()) QThread::msleep(5);
    return clock_.uptime();
  }
  std::atomic<bool> held = false;

 private:
  // A reference, so the clock given must outlive this one; World declares its clock before
  // scanClock for that.
  const Clock& clock_;
};

// The moment every picture shows (2030-05-14 10:41 UTC): fixed, so a picture changes only when
// the window does, and long after the files the gallery makes, so they pass the recent-change rule.
const WallTime kDrawnAt{std::chrono::seconds(1'904'985'660)};

// One window's world: models, fakes, a granted project tree and two drives.
struct World {
  // Runs once all the members below exist, so tree, volumes and access are ready for use. The
  // granted paths and the home folder belong to the whole process and outlast a World, so what the
  // previous state left in them is cleared first.
  World() {
    GrantedPaths::shared().replace({});
    // Every state starts with an empty Trash: what one state moved is not shown by the next.
    std::filesystem::remove_all(homeTrashFolder());
    // Nor an earlier state's measurements.
    std::filesystem::remove(GrowthStore().file());
    // Two lines in the format of /proc/self/mountinfo: mount id, parent id, device, root, mount
    // point, options, then after the dash the file system type and its source. The second mount
    // names 22, the id of the root mount, as its parent.
    volumes.table =
        "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
        "40 22 8:17 / /media/ann/Backup rw,nosuid shared:40 - exfat /dev/sdb1 rw\n";
    volumes.capacities[processHome()] = {61'500'000'000, 500'000'000'000, std::nullopt};
    volumes.capacities["/media/ann/Backup"] = {90'000'000'000, 1'000'000'000'000, std::nullopt};
    // On the home drive, as real project folders would be.
    for (const auto& folder : {tree.root(), tree.path("Projects")}) volumes.capacities[folder] = volumes.capacities[processHome()];
    // The fixture tree is granted as a whole, so what a state makes in it lies within a granted
    // folder, while /etc, which several states also send to review, lies outside.
    access.add(tree.root());
  }
  // The order matters. Both held flags are cleared first, or the waits below would never end, with
  // a worker still asleep in moveToTrash or uptime. The tray and windows go before the models they
  // show. The models and the coordinator then finish their work while the fakes and the tree still
  // exist. builds and state are used without a null check, so a state must have called start().
  ~World() {
    trash.held = false;
    scanClock.held = false;
    tray.reset();
    preferences.reset();
    window.reset();
    builds->waitForWork();
    state->waitForWork();
    coordinator.waitForWork();
    GrantedPaths::shared().replace({});
  }
  // Makes the models and then the window over them. Files, settings and fake answers that the
  // models should find at startup must be in place before this call; what a state does afterwards
  // is like a user acting on a running program.
  void start() {
    state = std::make_unique<AppState>(
        AppStateServices{volumes, apps, clock, settings, notifications, loginItem, access, coordinator, events,
                         test::systemLocationsIn(tree, "system")},
        AppStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
    // Two, for the two mounts in the table. Waiting here means the window is made with its drives
    // already known.
    waitUntil([&] { return state->drives().size() == 2; });  // read off the main thread
    // The build state alone gets scanClock; AppState and the coordinator use the plain clock.
    // Holding scanClock therefore stalls a build scan and nothing else.
    builds = std::make_unique<BuildState>(BuildStateServices{settings, access, volumes, scanClock, coordinator, events},
                                          BuildStateTimings{std::chrono::hours(1), std::chrono::hours(1)});
    window = std::make_unique<MainWindow>(WindowModels{*state, *builds, access, coordinator, settings, workspace, volumes});
    window->resize(window->minimumSize());  // the size it opens at
    window->show();
    settle();
  }
  // Runs the event loop for a fixed time, 20 rounds with 2 ms of sleep, so at least 40 ms. It lets
  // queued signals, layout and painting catch up but does not wait for any particular result;
  // where one is needed, callers use waitUntil first.
  void settle() {
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(2);
    }
  }
  // Compares counts, so a single category still without a size keeps it waiting. It hands back
  // what waitUntil returns; the states here call it only for the wait.
  bool measured() {
    return waitUntil([&] { return state->targetSizes().size() == TargetCatalogue::all().size(); });
  }
  std::vector<std::string> reviewables() {
    std::vector<std::string> urls;
    urls.push_back(test::javaScriptProject(tree, "site", 40'000));
    urls.push_back(tree.file("Downloads/installer.iso", std::string(120'000, 'x')));
    urls.push_back(tree.file("Projects/app/build/output.bin", std::string(9'000, 'x')));
    // The file was written only to give the build folder some content; what goes to review is the
    // folder, so its path takes the place of the file's.
    urls.back() = tree.path("Projects/app/build");
    // This only names the folder and does not create it: the review-sheet state puts a file in it
    // before calling here. The line break in the name tests how the sheet shows such a path.
    urls.push_back(tree.path("Projects/old\nname"));
    urls.push_back("/etc");
    return urls;
  }

  // Declaration order is part of the design: access needs settings and picker, trash and scanClock
  // need clock, and the coordinator needs apps, clock and trash. Members are destroyed in reverse,
  // so each user goes before what it uses.
  test::FixtureTree tree{"gallery", "", test::FixtureTree::Naming::exact};
  SettableClock clock{kDrawnAt};
  test::MemorySettings settings;
  test::FakePicker picker;
  Access access{settings, picker};
  test::FakeVolumes volumes;
  test::FakeRunningApplications apps;
  HeldTrash trash{clock};
  HeldClock scanClock{clock};
  CleanupCoordinator coordinator{CleanupServices{apps, clock, trash}};
  SystemEvents events;
  test::FakeNotificationCenter notifications;
  test::FakeLoginItem loginItem;
  test::FakeWorkspace workspace;
  std::unique_ptr<AppState> state;
  std::unique_ptr<BuildState> builds;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<PreferencesWindow> preferences;
  std::unique_ptr<Tray> tray;
  // Not owned: the tray-menu state points it at the menu of tray, so it is valid only as long as
  // tray is.
  QWidget* popup = nullptr;  // drawn at the window's upper right, as a tray menu opens
  std::optional<QPalette> restorePalette;  // the pass's palette, for a state that changed it
};

// Starts the world first, because the preferences window works on its state. Settings and fake
// answers that the window should show, such as a notification refusal, are set by the caller
// beforehand.
void openPreferences(World& world) {
  world.start();
  world.preferences = std::make_unique<PreferencesWindow>(PreferencesServices{
      *world.state, world.settings, world.notifications, world.workspace, world.clock, {},
      "https://orvane.org/download", "support@orvane.org", std::string("/usr/share/orvane/PrivacyPolicy.html")});
  world.preferences->show();
}

// The window, with any dialog of it drawn on top near its upper edge.
QImage picture(World& world) {
  world.settle();
  QImage image = world.window->grab().toImage();
  // An active modal dialog wins. Without one, the loop takes the first visible dialog that is a
  // window of its own, and the !dialog test makes it pass over the rest.
  QWidget* dialog = QApplication::activeModalWidget();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (!dialog && top != world.window.get() && top->isVisible() && top->isWindow() && qobject_cast<QDialog*>(top))
      dialog = top;
  // The popup is grabbed by itself and painted into the picture, so where it was opened on the
  // screen does not matter. The painter lives only in this block, because an image can have one
  // active painter at a time and the dialog below needs its own.
  if (world.popup) {
    QPainter painter(&image);
    const QImage shown = world.popup->grab().toImage();
    const QPoint at(image.width() - shown.width() - 24, 0);
    painter.fillRect(QRect(at, shown.size()).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 120));
    painter.drawImage(at, shown);
    // The tray icon beside it, at the sizes panels use.
    if (world.tray) {
      // Goes from right to left, starting 16 pixels left of the menu, with the largest icon
      // nearest to it. If the menu's left edge is at 600, x is 584 at first, then 528 for the 48
      // pixel icon and 488 for the 32 pixel one. Each tile reaches 2 pixels beyond its icon, so 4
      // of the 8 pixels between icons stay free.
      int x = at.x() - 16;
      for (int size : {48, 32, 24, 22, 16}) {
        x -= size + 8;
        painter.fillRect(QRect(x - 2, 2, size + 4, size + 4), QColor(0x30, 0x30, 0x36));
        painter.drawPixmap(x, 4, world.tray->icon().icon().pixmap(size, size));
      }
    }
  }
  // Comes last so that the shade covers the whole picture, a popup included, and the dialog stands
  // out above it. The dialog is centred 60 pixels from the top: one 500 wide over a window 900
  // wide starts at x = 200. A dialog wider than the window gets a negative x and loses both sides.
  if (dialog && dialog != world.window.get()) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 0, 0, 70));
    const QImage shown = dialog->grab().toImage();
    const QPoint at((image.width() - shown.width()) / 2, 60);
    painter.fillRect(QRect(at, shown.size()).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 120));
    painter.drawImage(at, shown);
  }
  return image;
}

// A picture of one colour shows nothing: the window was not drawn.
bool flat(const QImage& image) {
  // Samples every third pixel of every third row, about one in nine, and stops at the first that
  // differs from the top left corner. The image must have at least one pixel.
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return false;
  return true;
}

// One entry of the gallery: what to call the picture and how to bring a fresh World to the moment
// it shows.
struct State {
  // Serves both as the command line argument and as the first part of the PNG's name, so it must
  // be unique: a second state of the same name would overwrite the first one's picture.
  const char* name;
  // Receives a World that has not been started and must call start(), directly or through a
  // helper, since picture() needs the window and the destructor needs both models.
  std::function<void(World&)> build;
};

// Grants the home folder and fills two caches in it, 2.4 MB and 80 kB. The home lasts for the
// whole run, so a later state calling this writes the same files again. It has to run before
// start().
void grantHomeWithCaches(World& world) {
  world.access.add(homeFolder());
  const std::string derived = homeFolder() + "/Library/Developer/Xcode/DerivedData/App-abc";
  (void)createFolders(derived);
  (void)writeAtomically(derived + "/blob", std::string(2'400'000, 'x'));
  (void)createFolders(homeFolder() + "/.cache/thumbnails/large");
  (void)writeAtomically(homeFolder() + "/.cache/thumbnails/large/a.png", std::string(80'000, 'x'));
  // A folder that cannot be read gives its category an issue to show.
  (void)createFolders(homeFolder() + "/.npm/_cacache/locked");
  ::chmod((homeFolder() + "/.npm/_cacache/locked").c_str(), 0);
}

// A finished cleanup of `urls` through the review sheet, its banner on the Cache review tab.
void cleanUp(World& world, const std::vector<std::string>& urls) {
  // Goes through the same steps as a user: review, acknowledge, move. The sheet appears only once
  // the review has finished in the background, so it is waited for before its buttons are used.
  world.window->setTab(0);
  world.state->reviewExplore(urls);
  waitUntil([&] { return world.window->reviewSheet() != nullptr; });
  world.window->reviewSheet()->acknowledgement()->click();
  world.window->reviewSheet()->moveButton()->click();
  // A state may call this twice, and a result from the first cleanup can still be there during the
  // second. That the coordinator is no longer busy is what shows that this cleanup is over.
  waitUntil([&] { return world.state->lastResult().has_value() && !world.coordinator.busy(); });
  world.settle();
}

// The question must already be open. The button is found by its visible text, so a change of that
// wording in the window has to be made here as well.
void answerPutBack(World& world) {
  for (QAbstractButton* button : world.window->putBackQuestion()->buttons())
    if (button->text() == QStringLiteral("Put back")) button->click();
  waitUntil([&] { return !world.coordinator.busy() && world.state->lastPutBack().has_value(); });
  world.settle();
}

// Dates a file `days` before the moment the pictures show.
void dateBack(World& world, const std::string& relative, int days) {
  // Counts back in whole days of 24 hours from the drawn moment: 3 days gives 2030-05-11 10:41 UTC
  // and 45 days gives 2030-03-30 10:41 UTC.
  const auto seconds = std::chrono::system_clock::to_time_t(kDrawnAt - std::chrono::hours(24) * days);
  // The first entry is the access time and the second the modification time; both get the same
  // moment. The file must exist already, as utimensat does not create one.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, world.tree.path(relative).c_str(), times, 0);
}

// Projects whose build output shows every verdict a scan gives, each last changed at its own
// time, and a location that is gone.
void projectsOfEveryVerdict(World& world) {
  // Writes the files and the list of locations, so it has to run before start(). The dates come
  // after all the writing, because writing a file sets its modification time to the present.
  test::javaScriptProject(world.tree, "Projects/site", 2'600'000);
  world.tree.file("Projects/engine/CMakeLists.txt", "");
  world.tree.file("Projects/engine/build/engine.o", std::string(1'800'000, 'x'));
  world.tree.file("Projects/tool/Cargo.toml", "");
  world.tree.file("Projects/tool/target/debug/tool", std::string(1'200'000, 'x'));
  test::javaScriptProject(world.tree, "Projects/vendored", 3'100'000);
  // The repository inside node_modules is what sets this project apart from site, which is
  // otherwise made the same way.
  world.tree.file("Projects/vendored/node_modules/lib/.git/HEAD", "ref: refs/heads/main\n");
  dateBack(world, "Projects/site/package.json", 3);
  dateBack(world, "Projects/engine/CMakeLists.txt", 45);
  dateBack(world, "Projects/tool/Cargo.toml", 200);
  dateBack(world, "Projects/vendored/package.json", 400);
  // Unplugged is never created, which makes it the location that is gone.
  world.settings.lists[BuildState::kLocationsKey] = {world.tree.path("Projects"), world.tree.path("Unplugged")};
}

// Three more projects than projectsOfEveryVerdict, smaller but above the 1 MB a finding needs,
// one of them JavaScript: more findings than the list has room for, in the mix of one- and
// two-line explanations a scan gives.
void moreProjects(World& world) {
  // Relies on projectsOfEveryVerdict having listed Projects as a location. The 60 days given to
  // these three fall between engine's 45 and tool's 200.
  test::javaScriptProject(world.tree, "Projects/shop", 1'100'000);
  world.tree.file("Projects/render/CMakeLists.txt", "");
  world.tree.file("Projects/render/build/render.o", std::string(1'080'000, 'x'));
  world.tree.file("Projects/parser/Cargo.toml", "");
  world.tree.file("Projects/parser/target/debug/parser", std::string(1'050'000, 'x'));
  for (const char* file : {"Projects/shop/package.json", "Projects/render/CMakeLists.txt", "Projects/parser/Cargo.toml"})
    dateBack(world, file, 60);
}

// Measurements kept five days before the picture, for the changes since then.
void measuredBefore(const std::vector<std::pair<std::string, std::int64_t>>& measured) {
  // Writes a whole new history with one measurement for each key, dated 2030-05-09 10:41 UTC; a
  // key given twice keeps the later value. World's constructor deletes this file, so the call
  // belongs between that and start().
  GrowthHistory history;
  for (const auto& [key, bytes] : measured) history[key] = {{kDrawnAt - std::chrono::hours(5 * 24), bytes}};
  (void)writeAtomically(GrowthStore().file(), historyText(history));
}

void scanned(World& world) {
  // Counts on scanning() being true by the time scan() returns; otherwise the wait would end at
  // once. After it, findings() can be indexed.
  world.builds->scan();
  waitUntil([&] { return !world.builds->scanning(); });
  world.settle();
}

// A folder with entries of every verdict, sizes measured.
void exploreMeasured(World& world) {
  // Only lays out the files. The sizes are there once a state has opened the folder and scanning()
  // has turned false.
  world.tree.file("Mixed/.git/HEAD", "ref: refs/heads/main\n");
  test::javaScriptProject(world.tree, "Mixed/site", 900'000);
  world.tree.file("Mixed/holiday.mp4", std::string(1'400'000, 'x'));
  world.tree.file("Mixed/notes.txt", std::string(12'000, 'x'));
  world.tree.file("Mixed/report.pdf", std::string(240'000, 'x'));
  world.tree.file("Mixed/photo.png", std::string(60'000, 'x'));
  world.tree.file("Mixed/archive.tar.gz", std::string(1'050'000, 'x'));
  // The byte 0xff never occurs in valid UTF-8, so this name cannot be turned into text as it
  // stands. The space after it also ends the hex escape, which would otherwise take in any hex
  // digits that followed.
  world.tree.file("Mixed/bad\xff name.log", std::string(8'000, 'x'));
}

// System storage turned on and measured. APT's partial/ is its own user's alone, as on Debian;
// `unreadable` adds a journal folder that cannot be read and a snap whose current revision is
// unknown. Root reads everything, so permissions are made to apply to the measuring threads.
void systemStorageShown(World& world, bool unreadable) {
  test::fillSystemStorage(world.tree, "system");
  std::vector<std::string> locked{world.tree.folder("system/var/cache/apt/archives/partial")};
  if (unreadable) {
    locked.push_back(world.tree.folder("system/run/log/journal"));
    world.tree.file("system/var/lib/snapd/snaps/vlc_3078.snap", std::string(200'000, 's'));
  }
  // Comes after the files are made, since without permissions nothing more could be created in
  // these folders by an ordinary user.
  for (const auto& folder : locked) ::chmod(folder.c_str(), 0);
  world.settings.writeBool(std::string(kMeasureSystemStorageKey), true);
  {
    // On Linux privileges belong to a thread, and a new thread starts with those of the one that
    // made it. The models therefore have to be made inside this block, while the rest of the state
    // can run after it.
    test::PermissionsApply permissions;  // the model's threads start here
    world.start();
  }
  world.window->setTab(0);
  // Waits for four entries with or without unreadable, so storage that cannot be read must still
  // be listed.
  waitUntil([&] { return world.state->systemStorage().size() == 4; });
  world.settle();
  // The window is at its minimum size, so the group may lie below the visible part and is scrolled
  // into view with no extra margin.
  if (auto* scroll = world.window->quickClean()->findChild<QScrollArea*>())
    scroll->ensureWidgetVisible(world.window->quickClean()->systemGroup(), 0, 0);
}

// Drawn in this order, each in a World of its own. What a builder does before start() is what the
// models find on starting; what it does after start() stands for the user's actions, and is left
// in progress where the picture should show it so.
const State kStates[] = {
    {"window-project-files", [](World& w) { w.start(); }},
    {"drive-with-trash",
     [](World& w) {
       // World's constructor has just emptied the Trash, so these two items, 3.2 MB together, are
       // all it holds. Each needs a pair under the same name: the content in files and a
       // .trashinfo record in info.
       const std::string trash = homeTrashFolder();
       std::filesystem::create_directories(trash + "/info");
       std::filesystem::create_directories(trash + "/files");
       for (const char* name : {"old-installer.iso", "screen recording.mov"}) {
         (void)writeAtomically(trash + "/files/" + name, std::string(1'600'000, 'x'));
         (void)writeAtomically(trash + "/info/" + name + ".trashinfo",
                               std::string("[Trash Info]\nPath=/home/ann/") + name + "\nDeletionDate=2030-05-01T09:00:00\n");
       }
       w.start();
     }},
    {"preferences",
     [](World& w) {
       w.settings.writeBool("lowSpaceNotifications", true);
       openPreferences(w);
     }},
    {"preferences-no-notifications",
     [](World& w) {
       w.notifications.refusal = "No notification service";
       openPreferences(w);
     }},
    {"appearance-changed-while-open",
     [](World& w) {
       // The window and Preferences made under one palette, then switched to the other.
       const bool dark = QApplication::palette().color(QPalette::Window) == darkPalette().color(QPalette::Window);
       openPreferences(w);
       Appearance appearance;
       // Switches to the opposite of the pass: in the light pass dark is false, so the dark theme
       // is applied and the picture named light shows the window after the change. restorePalette
       // then lets main go back to light, or the following states would be drawn dark.
       appearance.apply(dark ? AppTheme::light : AppTheme::dark);
       w.settle();
       w.restorePalette = dark ? darkPalette() : lightPalette();
     }},
    {"tray-menu",
     [](World& w) {
       w.loginItem.status = true;
       w.start();
       w.tray = std::make_unique<Tray>(*w.state, *w.builds);
       w.tray->menu().popup(QPoint(0, 0));
       w.popup = &w.tray->menu();
     }},
    {"build-files-no-locations",
     [](World& w) {
       w.start();
       for (auto location : w.builds->locations()) w.builds->removeLocation(location);
     }},
    {"build-files-scanning",
     [](World& w) {
       for (int k = 0; k < 3; ++k) test::javaScriptProject(w.tree, "Projects/p" + std::to_string(k), 40'000);
       w.settings.lists[BuildState::kLocationsKey] = {w.tree.path("Projects")};
       w.start();
       // Set after start() and before scan(), so the scan stops the first time its thread asks for
       // the uptime and stays in progress while the picture is taken. World's destructor lets it
       // go on.
       w.scanClock.held = true;
       w.builds->scan();
     }},
    {"build-files-findings-issues-open",
     [](World& w) {
       projectsOfEveryVerdict(w);
       w.start();
       scanned(w);
       w.builds->setSelected({w.builds->findings()[1].id, w.builds->findings()[2].id});
       w.window->buildFiles()->issuesToggle()->click();
     }},
    {"build-files-rows-at-default-size",
     [](World& w) {
       // The card, the incomplete-search warning and its list open: the list's worst case.
       projectsOfEveryVerdict(w);
       moreProjects(w);
       w.start();
       scanned(w);
       w.window->buildFiles()->issuesToggle()->click();
     }},
    {"build-files-wide-chips",
     [](World& w) {
       w.settings.lists[BuildState::kLocationsKey] = {w.tree.folder("Client work for the spring catalogue"),
                                                      w.tree.folder("Experiments and old prototypes")};
       w.start();
     }},
    {"build-files-many-chips",
     [](World& w) {
       // More locations than the strip holds: its arrows show, pressed once.
       std::vector<std::string> locations;
       for (const char* folder : {"Client work for the spring catalogue", "Experiments and old prototypes", "Game jam",
                                  "Thesis", "Website redesign 2025"})
         locations.push_back(w.tree.folder(folder));
       w.settings.lists[BuildState::kLocationsKey] = locations;
       w.start();
       w.window->buildFiles()->stripArrow(true)->click();
     }},
    {"build-files-drag-over-wide-chips",
     [](World& w) {
       // The hint has no room: the chips' row itself shows where the folders go.
       w.settings.lists[BuildState::kLocationsKey] = {w.tree.folder("Client work for the spring catalogue"),
                                                      w.tree.folder("Experiments and old prototypes")};
       w.start();
       // The drag event keeps only a pointer to its data. Being static, the data is still there
       // after this function returns, and the pass for the second palette uses it again.
       static UriListMimeData dragged(QByteArray("file:///tmp/x\r\n"));
       BuildFilesView* view = w.window->buildFiles();
       QDragEnterEvent enter(view->rect().center(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
       // sendEvent delivers the event before it returns. No leave or drop follows, so the view is
       // still in its hover state when the picture is taken.
       QApplication::sendEvent(view, &enter);
     }},
    {"build-files-focus-after-review",
     [](World& w) {
       projectsOfEveryVerdict(w);
       w.start();
       scanned(w);
       w.builds->setSelected({w.builds->findings()[1].id});
       w.window->activateWindow();
       QPushButton* review = w.window->buildFiles()->reviewButton();
       review->setFocus(Qt::TabFocusReason);
       review->click();
       waitUntil([&] { return w.window->reviewSheet() != nullptr; });
       w.settle();
       // Can live on the stack because sendEvent handles it at once; postEvent would take
       // ownership of it and needs one made with new.
       QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
       QApplication::sendEvent(w.window->reviewSheet(), &escape);
       waitUntil([&] { return !w.coordinator.busy(); });
       w.window->activateWindow();
     }},
    {"build-files-keyboard-focus",
     [](World& w) {
       projectsOfEveryVerdict(w);
       w.start();
       scanned(w);
       auto* list = w.window->findChild<QAbstractItemView*>(QStringLiteral("findings"));
       w.window->activateWindow();
       list->setFocus(Qt::TabFocusReason);
       list->setCurrentIndex(list->model()->index(1, 0));
     }},
    {"build-files-filter-no-match",
     [](World& w) {
       projectsOfEveryVerdict(w);
       w.start();
       scanned(w);
       w.window->buildFiles()->searchField()->setText(QStringLiteral("flutter"));
       w.window->buildFiles()->filterButton(1)->click();
     }},
    {"build-files-by-last-change-ignored",
     [](World& w) {
       projectsOfEveryVerdict(w);
       IgnoredItems(w.settings).add(IgnoredKind::finding, {w.tree.path("Projects/engine/build")});
       w.start();
       scanned(w);
       BuildFilesView* view = w.window->buildFiles();
       // Of the dates 3, 45, 200 and 400 days back, only tool at 200 and vendored at 400 are older
       // than the 90 days chosen next; engine at 45 is also on the ignored list.
       view->orderBox()->setCurrentIndex(1);
       view->unchangedButton()->menu()->actions()[1]->trigger();  // 90 days
     }},
    {"build-files-ignored-shown",
     [](World& w) {
       projectsOfEveryVerdict(w);
       IgnoredItems(w.settings).add(IgnoredKind::finding, {w.tree.path("Projects/engine/build")});
       w.start();
       scanned(w);
       w.window->buildFiles()->showIgnoredButton()->click();
     }},
    {"explore-start",
     [](World& w) {
       w.start();
       w.window->setTab(2);
     }},
    {"explore-measuring",
     [](World& w) {
       // Nothing waits for scanning() to end here, so the 3000 files are there to keep the
       // measuring going while picture() settles for its 40 ms or so.
       for (int k = 0; k < 3000; ++k) w.tree.file("Big/f" + std::to_string(k), "x");
       w.start();
       w.window->setTab(2);
       w.state->open(w.tree.path("Big"));
     }},
    {"explore-measured-blocked",
     [](World& w) {
       exploreMeasured(w);
       w.start();
       w.window->setTab(2);
       w.state->open(w.tree.path("Mixed"));
       w.state->reviewExplore({w.tree.path("Mixed/notes.txt"), w.tree.path("Mixed/.git"), "/etc"});
       waitUntil([&] { return w.window->reviewSheet() != nullptr; });
       w.window->reviewSheet()->acknowledgement()->click();
       w.window->reviewSheet()->moveButton()->click();
       waitUntil([&] { return w.state->lastResult().has_value() && !w.coordinator.busy(); });
       // The folder may be measured again after the move. Waiting for that and then settling
       // brings the explore view up to date before its list is opened.
       waitUntil([&] { return !w.state->scanning(); });
       w.settle();
       w.window->explore()->blockedToggle()->click();
     }},
    {"explore-trash-hover",
     [](World& w) {
       exploreMeasured(w);
       w.start();
       w.window->setTab(2);
       w.state->open(w.tree.path("Mixed"));
       waitUntil([&] { return !w.state->scanning(); });
       static UriListMimeData dragged(QByteArray("file:///tmp/x\r\n"));
       TrashPanel* panel = w.window->explore()->trashPanel();
       QDragEnterEvent enter(panel->rect().center(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
       QApplication::sendEvent(panel, &enter);
       // This thread runs no events while it sleeps, so the larger symbol appears only when
       // picture() settles.
       QThread::msleep(300);  // the symbol's growth
     }},
    {"quick-clean-measuring",
     [](World& w) {
       w.start();
       w.window->setTab(0);
       w.state->measureTargets();
     }},
    {"quick-clean-measured-other-storage",
     [](World& w) {
       grantHomeWithCaches(w);
       w.start();
       w.window->setTab(0);
       w.measured();
       w.state->setSelected({"derived", "thumbnails"});
       w.settle();
       w.window->quickClean()->otherToggle()->click();
       w.settle();
       if (auto* scroll = w.window->quickClean()->findChild<QScrollArea*>())
         scroll->ensureWidgetVisible(w.window->quickClean()->otherGroup(), 0, 0);
     }},
    {"quick-clean-grown",
     [](World& w) {
       grantHomeWithCaches(w);
       // With 61.5 of 500 GB left, the home drive has 438.5 GB in use against the 436 GB kept
       // here: 2.5 GB more. The backup drive, with 90 of 1000 GB left, went from 910.3 to 910 GB:
       // 0.3 GB less. The two categories cover a large drop and a rise from nothing.
       measuredBefore({{driveGrowthKey(computerDrive({}).url), 436'000'000'000},
                       {driveGrowthKey("/media/ann/Backup"), 910'300'000'000},
                       {categoryGrowthKey("thumbnails"), 1'380'000'000},
                       {categoryGrowthKey("derived"), 0}});
       w.start();
       w.window->setTab(0);
       w.measured();
       waitUntil([&] { return w.state->previousMeasurements().size() > 2; });
     }},
    {"quick-clean-system-storage", [](World& w) { systemStorageShown(w, false); }},
    {"quick-clean-system-storage-unreadable", [](World& w) { systemStorageShown(w, true); }},
    {"build-files-grown",
     [](World& w) {
       projectsOfEveryVerdict(w);
       // The 2 MB kept here is less than the 2.6 MB now in site alone, so the location has grown.
       measuredBefore({{buildLocationGrowthKey(w.tree.path("Projects")), 2'000'000}});
       w.start();
       scanned(w);
       waitUntil([&] { return w.builds->previousMeasurement(w.tree.path("Projects")).has_value(); });
     }},
    {"overlay-reviewing",
     [](World& w) {
       w.start();
       w.window->setTab(0);
       // Stands in for a slow review: it lasts at least 400 ms, ten times the sleep in settle(),
       // so the overlay is still up when the window is grabbed. It uses w by reference, which
       // holds because World's destructor waits for the coordinator.
       w.coordinator.startReview([&w] {
         while (!w.window) QThread::msleep(1);
         QThread::msleep(400);
         return CleanupInput{};
       }, nullptr);
     }},
    {"review-sheet",
     [](World& w) {
       w.start();
       // Made before reviewables() is called, which names this folder without creating it.
       w.tree.file("Projects/old\nname/readme", "x");
       w.state->reviewExplore(w.reviewables());
       waitUntil([&] { return w.window->reviewSheet() != nullptr; });
     }},
    {"overlay-executing",
     [](World& w) {
       w.start();
       w.state->reviewExplore({test::javaScriptProject(w.tree, "site", 4000)});
       waitUntil([&] { return w.window->reviewSheet() != nullptr; });
       // Set once the sheet is there and before the move button is clicked, so the first item is
       // caught in moveToTrash. The overlay then stays up until World's destructor clears the
       // flag.
       w.trash.held = true;
       ReviewSheet* sheet = w.window->reviewSheet();
       sheet->acknowledgement()->click();
       sheet->moveButton()->click();
       waitUntil([&] { return w.coordinator.executing() && !w.coordinator.status().isEmpty(); });
     }},
    {"result-and-running-banners",
     [](World& w) {
       grantHomeWithCaches(w);
       w.apps.apps = {{"com.apple.dt.Xcode", "Xcode"}, {"com.google.android.studio", "Android Studio"}};
       w.start();
       w.window->setTab(0);
       w.measured();
       // One file that can be moved, one path that was never created and one outside the granted
       // folders, so the banner has both moved and skipped items to report.
       w.state->reviewExplore({w.tree.file("old.log", std::string(30'000, 'x')), w.tree.path("missing"), "/etc"});
       waitUntil([&] { return w.window->reviewSheet() != nullptr; });
       w.window->reviewSheet()->acknowledgement()->click();
       w.window->reviewSheet()->moveButton()->click();
       waitUntil([&] { return w.state->lastResult().has_value(); });
       w.settle();
       w.window->quickClean()->resultBanner()->skippedButton()->click();
     }},
    {"result-put-back-question",
     [](World& w) {
       w.start();
       cleanUp(w, {w.tree.file("old.log", std::string(30'000, 'x')), w.tree.file("Downloads/setup.iso", std::string(90'000, 'x'))});
       w.window->quickClean()->resultBanner()->putBackButton()->click();
     }},
    {"result-put-back-refused",
     [](World& w) {
       w.start();
       cleanUp(w, {w.tree.file("old.log", std::string(30'000, 'x')), w.tree.file("Downloads/setup.iso", std::string(90'000, 'x'))});
       // The first old.log is in the Trash by now. A new file under its name takes its place,
       // while the place of setup.iso is still free, so the put back meets both cases.
       w.tree.file("old.log", "a newer log");
       w.window->quickClean()->resultBanner()->putBackButton()->click();
       answerPutBack(w);
     }},
    {"recently-moved",
     [](World& w) {
       w.start();
       cleanUp(w, {w.tree.file("Projects/app/build/output.bin", std::string(9'000, 'x')),
                   w.tree.file("Projects/a rather long folder name for a client/and another level/"
                               "with a long file name that will not fit.tar", std::string(50'000, 'x')),
                   w.tree.file("Projects/old\nname", "x")});
       // A second, separate cleanup, so the sheet has more than one to list.
       cleanUp(w, {w.tree.file("Downloads/installer.iso", std::string(120'000, 'x'))});
       w.window->showMovedSheet();
       waitUntil([&] { return w.state->movedLoaded(); });
     }},
    {"recently-moved-after-put-back",
     [](World& w) {
       w.start();
       cleanUp(w, {w.tree.file("Downloads/installer.iso", std::string(120'000, 'x')),
                   w.tree.file("Downloads/notes.txt", std::string(2'000, 'x'))});
       w.tree.file("Downloads/notes.txt", "newer notes");
       w.window->showMovedSheet();
       waitUntil([&] { return w.state->movedLoaded(); });
       w.window->confirmPutBack(w.state->lastResult()->movedItems, false, w.window->movedSheet());
       for (QAbstractButton* button : w.window->putBackQuestion()->buttons())
         if (button->text() == QStringLiteral("Put back")) button->click();
       // Two items were moved. The newer notes.txt stands in the way of one, so only the installer
       // returns and one moved item remains; a count of 1 tells that the result has been brought
       // up to date.
       waitUntil([&] { return !w.coordinator.busy() && w.state->lastResult()->movedItems.size() == 1; });
       waitUntil([&] { return w.state->movedLoaded(); });
     }},
    {"trash-alert",
     [](World& w) {
       w.start();
       w.window->showTrashAlert();
     }},
    {"access-card-first-run",
     [](World& w) {
       // Takes back the grant World's constructor made, before the window is built, so it opens
       // with no folder granted.
       w.access.setRoots({});
       w.start();
     }},
    {"access-card-new-drive", [](World& w) { w.start(); }},
    {"access-sheet",
     [](World& w) {
       w.access.add(w.tree.folder("Projects"));
       w.loginItem.status = true;
       w.start();
       w.window->showAccessSheet();
     }},
    {"access-sheet-not-suggested",
     [](World& w) {
       w.access.add(w.tree.folder("Projects"));
       IgnoredItems(w.settings).add(IgnoredKind::finding, {w.tree.path("Projects/engine/build")});
       IgnoredItems(w.settings).add(IgnoredKind::category, {"thumbnails"});
       w.start();
       w.window->showAccessSheet();
     }},
};

}  // namespace
}  // namespace orvane

// Checks the arguments, takes the lock, sets up the home and environment, and only then makes the
// application. Returns 0 when all went well, 1 when the lock, a picture or a name failed, and 2
// for wrong arguments.
int main(int argc, char** argv) {
  // Every state, or only those named after DIR. With --names in place of DIR, no pictures: each
  // state's accessible tree is walked and every unnamed control or row that reads like another
  // is listed; the exit status is 1 when there is one.
  const bool names = argc >= 2 && std::string(argv[1]) == "--names";
  // With no arguments, min gives 1 and the range is empty. With DIR and two states argc is 4, and
  // the range covers the last two arguments. An empty set means every state.
  const std::set<std::string> only(argv + std::min(argc, 2), argv + argc);
  // Starts as a copy of the names asked for and loses those that exist; what remains is misspelt,
  // and stops the run before anything is drawn.
  std::set<std::string> unknown = only;
  for (const auto& state : orvane::kStates) unknown.erase(state.name);
  if (argc < 2 || !unknown.empty()) {
    std::cerr << "usage: screenshot_gallery DIR|--names [STATE]...\n";
    for (const auto& name : unknown) std::cerr << "no such state: " << name << '\n';
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  // Every run draws the same paths, on any machine, in one place of its own: one gallery at a
  // time on the machine.
  const auto place = std::filesystem::temp_directory_path() / "orvane-gallery";
  // The lock file lies beside the home folder, not in it, so replacing the folder does not touch
  // it. A second gallery waits in flock until the first ends. The descriptor is left open on
  // purpose: the kernel drops the lock when the process exits, however it ends.
  const int lock = ::open((place.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    std::cerr << "cannot lock " << place.string() << ".lock\n";
    return 1;
  }
  // Comes after the lock, because every gallery on the machine uses this same folder.
  orvane::test::TemporaryHome home(place);
  ::setenv("TZ", "UTC", 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("QT_NO_GLIB", "1", 0);
  // Qt picks its platform plugin here, so the environment has to be set by now. The two QT_
  // variables are only defaults and a value from outside wins, while TZ is always replaced so that
  // times read the same everywhere.
  QApplication application(argc, argv);
  // A fixed style, font and, further down, palette keep the desktop's own theme out of the
  // pictures.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QStringLiteral("DejaVu Sans"), 10);
  QApplication::setFont(font);
  int failures = 0;
  if (names) {
    QApplication::setPalette(orvane::lightPalette());
    for (const auto& state : orvane::kStates) {
      if (!only.empty() && !only.count(state.name)) continue;
      // Made anew for each state and destroyed at the end of the round, before the next one,
      // because the granted paths and the home are shared by the whole process.
      orvane::World world;
      state.build(world);
      world.settle();
      const QStringList faults = orvane::test::accessibleFaults();
      for (const QString& fault : faults) std::cerr << state.name << ": " << fault.toStdString() << '\n';
      failures += static_cast<int>(faults.size());
      std::cout << state.name << ": " << (faults.isEmpty() ? "every control named" : "faults") << '\n';
      if (world.restorePalette) QApplication::setPalette(*world.restorePalette);
    }
    return failures == 0 ? 0 : 1;
  }
  QDir().mkpath(out);
  for (const auto& [paletteName, palette] :
       {std::pair{"light", orvane::lightPalette()}, std::pair{"dark", orvane::darkPalette()}}) {
    // Set before the World is made, so the widgets are created under the palette of the pass. Each
    // state is built again from nothing for the second palette.
    QApplication::setPalette(palette);
    for (const auto& state : orvane::kStates) {
      if (!only.empty() && !only.count(state.name)) continue;
      orvane::World world;
      state.build(world);
      const QString file = out + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(state.name),
                                                                  QString::fromLatin1(paletteName));
      const QImage image = orvane::picture(world);
      // Must follow the grab, since going back earlier would change the colours in the picture.
      if (world.restorePalette) QApplication::setPalette(*world.restorePalette);
      // A flat image counts as a failure and is not saved, so a file of that name from an earlier
      // run stays as it was. The run goes on, and the failure shows in the exit status.
      if (orvane::flat(image)) {
        std::cerr << "one flat colour: " << file.toStdString() << '\n';
        ++failures;
      } else if (!image.save(file)) {
        std::cerr << "could not write " << file.toStdString() << '\n';
        ++failures;
      } else {
        std::cout << file.toStdString() << '\n';
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
