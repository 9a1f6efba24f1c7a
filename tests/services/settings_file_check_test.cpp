/*
 * Checks settingsFileProblem, which takes the text of a settings file and returns nullopt when it
 * finds nothing against it, or else a sentence saying what is wrong. The first test feeds it text
 * that QSettings wrote, so the binary forms are Qt's own. The second feeds it text written by
 * hand, for spellings and counts Qt would not produce from a normal value. The last looks at size
 * alone.
 */
#include "services/settings_file_check.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include "core/file_system.h"

namespace orvane {
namespace {

// The sentences are compared in full, so a change to the checker's wording has to be made here
// too.
const std::string kTooDeep = "A value in it is nested more than 32 levels deep.";
const std::string kTooMany = "A value in it claims more entries than it holds.";
const std::string kUnknown = "A value in it holds a kind of data Orvane never writes.";

// The file Qt itself writes for one value under `key`.
std::string writtenByQt(const QString& key, const QVariant& value) {
  QTemporaryDir folder;
  const QString file = folder.filePath("written.conf");
  {
    // QSettings writes its pending changes when it is destroyed. Without the inner block the file
    // could be read before it holds the value.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, value);
  }
  return readWholeFile(file.toStdString()).value();
}

// The innermost list already counts as level one, so the loop starts at 1: nestedLists(32) is one
// list plus 31 around it.
QVariant nestedLists(int levels) {
  QVariant value = QVariantList{QByteArray("/home/ann")};
  // A list of one element is written in the binary form; longer lists as text.
  for (int level = 1; level < levels; ++level) value = QVariantList{value};
  return value;
}

// This starts from plain bytes, which are no level, so the loop starts at 0 and nestedMaps(32)
// also has 32 containers.
QVariant nestedMaps(int levels) {
  QVariant value = QByteArray("bookmark");
  for (int level = 0; level < levels; ++level) value = QVariantMap{{"/home/ann/k", value}};
  return value;
}

// Values as Qt writes them: everything the program stores, and nesting up to the limit, reads;
// one level more is refused, in the main section and in any other.
TEST(SettingsFileCheck, ValuesWrittenByQtPassUpToTheDepthLimit) {
  QVariantMap grants;
  grants.insert("/home/ann/My Stuff, old", QByteArray("orvane-bookmark-2\n65024\n1\n0\n/home/ann/My Stuff, old"));
  // The length is given because the bytes begin with a NUL, where a plain C string would end.
  grants.insert(QString::fromUtf8("/home/ann/caf\xc3\xa9"), QByteArray("\x00\xff\x01", 3));
  const struct {
    const char* name;
    QString key;
    QVariant value;
    std::optional<std::string> problem;
  } cases[] = {
      {"grants", "securityScopedBookmarks", grants, std::nullopt},
      {"a path list", "buildLocations", QVariantList{QString("/a, b"), QByteArray("/caf\xe9")}, std::nullopt},
      {"one path", "buildLocations", QVariantList{QByteArray("/only")}, std::nullopt},
      {"a flag", "lowSpaceNotifications", true, std::nullopt},
      {"a number", "threshold", 1.5, std::nullopt},
      {"lists at the limit", "deep", nestedLists(32), std::nullopt},
      {"lists one level more", "deep", nestedLists(33), kTooDeep},
      {"maps at the limit", "securityScopedBookmarks", nestedMaps(32), std::nullopt},
      {"maps one level more", "securityScopedBookmarks", nestedMaps(33), kTooDeep},
      {"in another section", "Other/deep", nestedLists(40), kTooDeep},
      {"a date", "when", QDateTime::fromSecsSinceEpoch(1'797'413'400), kUnknown},
      {"a rectangle's text form", "where", QRect(1, 2, 3, 4), std::nullopt},
  };
  for (const auto& c : cases) {
    // A key such as "Other/deep" makes Qt open a section named Other. The rectangle is written as
    // readable text and passes, whereas the date is written in a binary form whose type is
    // refused.
    const std::string text = writtenByQt(c.key, c.value);
    EXPECT_EQ(settingsFileProblem(text), c.problem) << c.name << "\n" << text;
  }
}

// Hand-made files: the same binary forms reached through every way Qt's reader unescapes a
// value, and counts the data cannot hold (Qt reserves room for a list's count first).
TEST(SettingsFileCheck, FindsABinaryValueHoweverItIsWritten) {
  // One list level: its type (9) and a count of one.
  const std::string level = R"(\0\0\0\t\0\0\0\x1)";
  std::string deep;
  // Forty levels are eight past the limit. The innermost list claims an element that is not there,
  // but the depth is exceeded first, so kTooDeep is the answer.
  for (int k = 0; k < 40; ++k) deep += level;
  // The same eight bytes in octal: \11 is 1 * 8 + 1 = 9.
  const std::string octalLevel = R"(\0\0\0\11\0\0\0\1)";
  std::string octalDeep;
  for (int k = 0; k < 40; ++k) octalDeep += octalLevel;
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> problem;
  } cases[] = {
      {"plain", "[General]\nx=@Variant(" + deep + ")\n", kTooDeep},
      {"no section", "x=@Variant(" + deep + ")", kTooDeep},
      {"quoted", "x=\"@Variant(" + deep + ")\"\n", kTooDeep},
      {"octal escapes", "x=@Variant(" + octalDeep + ")\n", kTooDeep},
      {"escaped prefix", "x=\\x40Variant(" + deep + ")\n", kTooDeep},
      {"prefix after spaces", "x=   @Variant(" + deep + ")\n", kTooDeep},
      {"list element", "x=a, @Variant(" + deep + "), b\n", kTooDeep},
      {"quoted across lines", "x=\"a\nb\", \"@Variant(" + deep + ")\"\n", kTooDeep},
      {"after a byte-order mark", "\xEF\xBB\xBFx=@Variant(" + deep + ")\n", kTooDeep},
      {"after a comment", "; note\nx=@Variant(" + deep + ")\n", kTooDeep},
      {"a date form", R"(x=@DateTime(\0\0\0\t\0\0\0\0\x1\0\0\0\x2\0\0\0\0\x5))", std::nullopt},
      {"a date form nested", "x=@DateTime(" + [] {
         // A level in the date form takes nine bytes, not eight, because one more byte stands
         // between the type and the count. A checker that read both forms alike would lose its
         // place.
         std::string d;
         for (int k = 0; k < 40; ++k) d += R"(\0\0\0\t\0\0\0\0\x1)";
         return d;
       }() + ")\n", kTooDeep},
      {"a count of billions", R"(x=@Variant(\0\0\0\t\xff\xff\xff\xff))", kTooMany},
      {"a map count of billions", R"(x=@Variant(\0\0\0\b\xff\xff\xff\xff))", kTooMany},
      {"a string list count of billions", R"(x=@Variant(\0\0\0\v\x7f\xff\xff\xff))", kTooMany},
      {"a user type", R"(x=@Variant(\0\0\0\x7f\0\0\0\vQVariantMap))", kUnknown},
      {"raw bytes in a binary form", "x=@Variant(\\0\\0\\0\\t\xc3\xa9)\n", kUnknown},
      {"cut short", R"(x=@Variant(\0\0\0\t\0\0\0\x1\0\0\0\t))", std::nullopt},
      {"a string that only looks like one", "x=@@Variant(" + deep + ")\n", std::nullopt},
      {"in a comment", ";x=@Variant(" + deep + ")\n", std::nullopt},
      {"in a section header", "[@Variant(" + deep + ")]\n", std::nullopt},
      {"plain text", "[General]\nappearance=dark\nlowSpaceNotifications=true\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  // A count of 0xffffffff with nothing after it gives kTooMany. The value cut short claims one
  // entry and has four bytes left, so it passes. Qt doubles the @ of a string that starts with
  // one, so @@Variant is plain text and its nesting does not count.
  for (const auto& c : cases) EXPECT_EQ(settingsFileProblem(c.text), c.problem) << c.name << "\n" << c.text;
}

TEST(SettingsFileCheck, AFileOverTheLimitIsRefusedUnread) {
  // The limit is 4 * 1024 * 1024 = 4194304 bytes and is itself allowed; one byte more is refused.
  // The number is spelled out in the message, so changing the constant means changing this line.
  EXPECT_EQ(settingsFileProblem(std::string(kSettingsFileLimit + 1, ' ')), "It is larger than 4194304 bytes.");
  EXPECT_EQ(settingsFileProblem(std::string(kSettingsFileLimit, ' ')), std::nullopt);
}

}  // namespace
}  // namespace orvane
