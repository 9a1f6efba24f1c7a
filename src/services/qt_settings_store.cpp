#include "services/qt_settings_store.h"

#include "core/locations.h"
#include "core/paths.h"
#include "core/utf8.h"
#include "services/damaged_settings.h"

namespace orvane {
namespace {

QString keyOf(const std::string& key) { return QString::fromStdString(key); }

// Text where the bytes are UTF-8, so the file stays readable; raw bytes where they are not,
// and where the text holds a byte order mark, which Qt's INI reader drops at the start of a
// value or list element.
QVariant storedBytes(const std::string& bytes) {
  if (isValidUtf8(bytes) && bytes.find("\xEF\xBB\xBF") == std::string::npos) return QString::fromStdString(bytes);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> bytesOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
  return std::nullopt;
}

// Dictionary keys are paths: bytes that are not UTF-8 travel as lone surrogates, which a
// QString holds and the settings file keeps, so every key comes back byte for byte.
QString pathKey(const std::string& path) {
  const std::u16string text = utf16WithEscapedBytes(path);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string pathOfKey(const QString& key) {
  return bytesOfEscapedUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()),
                                                 static_cast<std::size_t>(key.size())));
}

}  // namespace

std::string settingsFilePath() { return appendComponent(settingsFolder(), "orvane.conf"); }

QtSettingsStore::QtSettingsStore() : QtSettingsStore(settingsFilePath()) {}

QtSettingsStore::QtSettingsStore(const std::string& file) : file_(file) {
  std::string readFrom = file;
  if (auto damaged = setAsideDamagedSettings(file)) {
    damageNotice_ = damaged->notice;
    if (!damaged->setAside) {
      // Still in place: never read it. The settings of this run live in a folder of its own.
      unsavedFolder_ = std::make_unique<QTemporaryDir>();
      readFrom = unsavedFolder_->filePath(QStringLiteral("orvane.conf")).toStdString();
    }
  }
  settings_ = std::make_unique<QSettings>(QString::fromStdString(readFrom), QSettings::IniFormat);
}

void QtSettingsStore::syncFile() {
  // Qt reads the file anew when another process changed it: the same check first.
  if (!unsavedFolder_)
    if (auto damaged = setAsideDamagedSettings(file_)) {
      damageNotice_ = damaged->notice;
      if (!damaged->setAside) return;  // kept in memory only: never read it
    }
  settings_->sync();
}

std::optional<bool> QtSettingsStore::readBool(const std::string& key) const {
  const QVariant value = settings_->value(keyOf(key));
  if (!value.isValid()) return std::nullopt;
  // INI files hold text: accept only what a boolean was written as.
  const QString text = value.toString().trimmed().toLower();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<double> QtSettingsStore::readDouble(const std::string& key) const {
  const QVariant value = settings_->value(keyOf(key));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const double number = value.toString().toDouble(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

void QtSettingsStore::writeBool(const std::string& key, bool value) {
  settings_->setValue(keyOf(key), value);
  syncFile();
}

void QtSettingsStore::writeDouble(const std::string& key, double value) {
  settings_->setValue(keyOf(key), value);
  syncFile();
}

std::optional<std::map<std::string, std::string>> QtSettingsStore::readDataMap(const std::string& key) const {
  const QVariant value = settings_->value(keyOf(key));
  if (!value.isValid() || value.typeId() != QMetaType::QVariantMap) return std::nullopt;
  std::map<std::string, std::string> map;
  const QVariantMap stored = value.toMap();
  for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
    if (entry.value().typeId() != QMetaType::QByteArray) return std::nullopt;
    map[pathOfKey(entry.key())] = entry.value().toByteArray().toStdString();
  }
  return map;
}

bool QtSettingsStore::writeDataMap(const std::string& key, const std::map<std::string, std::string>& value) {
  QVariantMap stored;
  for (const auto& [name, data] : value)
    stored.insert(pathKey(name), QByteArray(data.data(), static_cast<qsizetype>(data.size())));
  settings_->setValue(keyOf(key), stored);
  syncFile();
  return settings_->status() == QSettings::NoError;
}

std::optional<std::vector<std::string>> QtSettingsStore::readStringList(const std::string& key) const {
  const QVariant value = settings_->value(keyOf(key));
  if (!value.isValid()) return std::nullopt;
  // One element reads back as a plain value from an INI file.
  const QVariantList stored = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
                                  ? value.toList()
                                  : QVariantList{value};
  std::vector<std::string> list;
  for (const QVariant& element : stored) {
    auto bytes = bytesOf(element);
    if (!bytes) return std::nullopt;
    list.push_back(std::move(*bytes));
  }
  return list;
}

void QtSettingsStore::writeStringList(const std::string& key, const std::vector<std::string>& value) {
  QVariantList stored;
  for (const auto& element : value) stored.push_back(storedBytes(element));
  settings_->setValue(keyOf(key), stored);
  syncFile();
}

std::optional<std::string> QtSettingsStore::readString(const std::string& key) const {
  // An INI line holding an unquoted comma reads back as a list: that is not one string.
  return bytesOf(settings_->value(keyOf(key)));
}

void QtSettingsStore::writeString(const std::string& key, const std::string& value) {
  settings_->setValue(keyOf(key), storedBytes(value));
  syncFile();
}

}  // namespace orvane
