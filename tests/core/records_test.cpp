/*
 * Checks the identity and raw-value rules of the core records. Verdicts accept only 0 to 3,
 * cleanup requests and drives are identified by their path text, and each finding gets a new
 * identifier.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

TEST(Verdict, IsBuiltOnlyFromItsFourRawValues) {
  EXPECT_EQ(verdictFromRaw(0), Verdict::safe);
  EXPECT_EQ(verdictFromRaw(1), Verdict::caution);
  EXPECT_EQ(verdictFromRaw(2), Verdict::keep);
  EXPECT_EQ(verdictFromRaw(3), Verdict::unknown);
  EXPECT_FALSE(verdictFromRaw(4).has_value());
  EXPECT_FALSE(verdictFromRaw(-1).has_value());
}

TEST(CleanupRequest, IdentityIsThePathTextWhateverTheRule) {
  // The two requests differ in rule and trailing slash yet share an id, so one folder asked for in
  // both ways counts as the same item.
  CleanupRequest build{"/home/a/app/node_modules/", "/home/a/app", BuildRule{"JavaScript libraries"}};
  CleanupRequest manual{"/home/a/app/node_modules", "/home/a/app", ManualRule{}};
  EXPECT_EQ(build.id(), manual.id());
  EXPECT_EQ(build.id(), "/home/a/app/node_modules");
}

TEST(Drive, IdentityIsThePathText) {
  Drive drive{"Stick", "/media/a/Stick/", {}, false};
  EXPECT_EQ(drive.id(), "/media/a/Stick");
}

TEST(Finding, EachGetsANewIdentity) {
  std::set<Uuid> ids;
  for (int i = 0; i < 100; ++i) ids.insert(Finding{}.id);
  EXPECT_EQ(ids.size(), 100u);
  std::string text = Finding{}.id.text();
  EXPECT_EQ(text.size(), 36u);
  // Index 14 is the version digit of a UUID's text form, and 4 marks a random one.
  EXPECT_EQ(text[14], '4');
}

}  // namespace
}  // namespace orvane
