// The settings file, fed any INI text: the user may edit it and another version may have
// written it. The check made before Qt reads it either refuses the file (the store then sets it
// aside and starts empty) or Qt reads it without crashing. Every value reads as the type asked
// for or as nothing, whatever it holds, and a dictionary of grants or a list of paths read from
// it, written by a store again, reads back byte for byte.

#include <unistd.h>

#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "fuzz_support.h"
#include "services/qt_settings_store.h"
#include "services/settings_file_check.h"

using namespace orvane;
using fuzz::require;

namespace {

// The keys the program reads; the file's own keys are read too.
constexpr const char* kKnownKeys[] = {"securityScopedBookmarks", "buildLocations", "dismissedDriveList",
                                      "appearance", "lowSpaceNotifications"};

// A settings file of this run's own, under a new name each time: QSettings keeps what it read
// of a file name for the whole process.
std::string newFile() {
  static int serial = 0;
  return fuzz::temporaryFolder() + "/settings-" + std::to_string(++serial) + ".conf";
}

template <class Value, class Write, class Read>
void requireWrittenReadsBack(const Value& value, Write write, Read read) {
  const std::string file = newFile();
  {
    QtSettingsStore store(file);
    write(store, value);
  }
  {
    QtSettingsStore store(file);
    require(read(store) == value, "a value written by the store reads back byte for byte");
  }
  ::unlink(file.c_str());  // this run's own file
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = newFile();
  fuzz::writeFile(file, fuzz::bytesOf(data, size));
  const bool refused = settingsFileProblem(fuzz::bytesOf(data, size)).has_value();
  std::optional<std::map<std::string, std::string>> firstMap;
  std::optional<std::vector<std::string>> firstList;
  {
    QtSettingsStore store(file);
    require(store.damageNotice().has_value() == refused, "the store sets aside exactly the files the check refuses");
    require(existence(file + ".damaged").exists == refused, "a refused file is set aside, never removed");
    ::unlink((file + ".damaged").c_str());  // this run's own file
    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (const QString& key : store.settings().allKeys()) keys.push_back(key.toStdString());
    for (const std::string& key : keys) {
      (void)store.readBool(key);
      (void)store.readDouble(key);
      (void)store.readString(key);
      if (auto map = store.readDataMap(key); map && !firstMap) firstMap = map;
      if (auto list = store.readStringList(key); list && !firstList) firstList = list;
    }
  }
  ::unlink(file.c_str());  // this run's own file

  if (firstMap)
    requireWrittenReadsBack(
        *firstMap, [](QtSettingsStore& store, const auto& map) { store.writeDataMap("grants", map); },
        [](QtSettingsStore& store) { return store.readDataMap("grants"); });
  if (firstList)
    requireWrittenReadsBack(
        *firstList, [](QtSettingsStore& store, const auto& list) { store.writeStringList("locations", list); },
        [](QtSettingsStore& store) { return store.readStringList("locations"); });
  return 0;
}
