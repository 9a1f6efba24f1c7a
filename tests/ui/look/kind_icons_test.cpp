/*
 * Checks that the icon tables cover the cleanup categories and build kinds known to the program,
 * and that the installed icon theme can actually draw them. The keys come from the catalogues and
 * rules themselves, so an entry added there without an icon row fails here. Results depend on the
 * theme of the machine running the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "quickclean/system_storage.h"
#include "quickclean/target_catalogue.h"
#include "safety/build_recognition.h"
#include "safety/build_rules.h"
#include "ui/look/kind_icons.h"

namespace orvane {
namespace {

// The first name of a row that the installed theme has; empty when none.
QString resolved(const QStringList& names) {
  for (const QString& name : names)
    if (QIcon::hasThemeIcon(name)) return name;
  return {};
}

// Several rules may share a kind; the set keeps each once.
std::set<std::string> everyBuildKind() {
  std::set<std::string> kinds{std::string(kDerivedDataRule.kind), std::string(kTaggedCacheRule.kind),
                              std::string(kArchiveKind)};
  for (const auto& rule : kBuildRules) kinds.emplace(rule.kind);
  return kinds;
}

TEST(KindIconsTest, EveryCategoryAndBuildKindHasAnIconOfTheThemeAndRowsCanBeToldApart) {
  (void)categoryIcon("thumbnails", false);  // chooses the theme
  struct Group {
    const char* what;
    std::map<std::string, QStringList> rows;
  };
  Group groups[] = {{"category", {}}, {"build kind", {}}};
  for (const auto& target : TargetCatalogue::all()) groups[0].rows[target.id] = categoryIconNames(target.id);
  for (const auto id : kSystemStorageIds) groups[0].rows[std::string(id)] = categoryIconNames(id);
  for (const auto& kind : everyBuildKind()) groups[1].rows[kind] = buildKindIconNames(kind);
  for (const auto& group : groups) {
    // Distinct icons are counted against rows: for 10 rows, 4 icons pass (12 >= 10) and 3 fail (9
    // < 10).
    std::set<QString> shown;
    for (const auto& [key, names] : group.rows) {
      SCOPED_TRACE(std::string(group.what) + " " + key);
      EXPECT_FALSE(names.isEmpty()) << "no row in the icon table";
      const QString name = resolved(names);
      EXPECT_FALSE(name.isEmpty()) << "the icon theme has none of " << names.join(' ').toStdString();
      shown.insert(name);
    }
    // Not one generic picture for all: at least one icon for every three rows.
    EXPECT_GE(shown.size() * 3, group.rows.size()) << group.what;
  }
  // An unknown category has no names, whereas an unknown build kind still gets a drawable icon.
  EXPECT_TRUE(categoryIconNames("no such category").isEmpty());
  EXPECT_FALSE(buildKindIcon("No such kind").isNull()) << "the fallback drawing";
}

}  // namespace
}  // namespace orvane
