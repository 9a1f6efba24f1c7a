// A link inside a reviewed tree is judged by its own place: recorded with its target text,
// never followed, moved as a link. Its target is untouched, and a link changed after the
// review stops the move.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/file_system.h"
#include "core/locations.h"
#include "support/review_and_move.h"

namespace orvane {
namespace {

using LinksInside = test::ReviewAndMove;

TEST_F(LinksInside, ALinkAnywhereIsMovedAsALinkAndItsTargetIsLeftAlone) {
  const std::string ssh = homeFolder() + "/.ssh";
  const std::string key = ssh + "/id_ed25519";
  std::filesystem::create_directories(ssh);
  ASSERT_TRUE(writeAtomically(key, "secret").ok());
  // The targets cover a folder and a file in the home folder, a system program, a relative path
  // that climbs out of the tree, and a path that does not exist. From target/up, "../.." is the
  // folder above the tree's root.
  const struct {
    const char* link;
    std::string target;
  } cases[] = {
      {"target/keys", ssh},
      {"target/key", key},
      {"target/python3", "/usr/bin/python3"},
      {"target/up", "../.."},
      {"target/nowhere", "gone/away"},
  };
  for (const auto& c : cases) tree.link(c.link, c.target);
  tree.file("target/debug/app", "binary");

  CleanupPlan plan = review("target");
  ASSERT_EQ(plan.items.size(), 1u) << (plan.blocked.empty() ? "" : plan.blocked[0].reason);
  TrashResult result = run(plan);
  ASSERT_EQ(result.moved, 1) << (result.skipped.empty() ? "" : result.skipped[0].reason);
  ASSERT_EQ(result.movedItems.size(), 1u);
  for (const auto& c : cases) {
    // The links sit directly in "target", so "target/keys" is found after the move as "keys" under
    // the new location.
    const std::string moved = result.movedItems[0].location + "/" + std::string(lastComponent(c.link));
    // Compares the stored text, not what it resolves to: "../.." leads somewhere else from the new
    // place, and "gone/away" leads nowhere from either.
    EXPECT_EQ(linkDestination(moved).value(), c.target) << c.link;
  }
  EXPECT_TRUE(existence(key).exists);
  EXPECT_TRUE(existence(ssh).isDirectory);
  // This folder was made directly under the home folder rather than through the tree, so the test
  // removes it itself.
  std::filesystem::remove_all(ssh);
}

TEST_F(LinksInside, ALinkRetargetedAfterReviewStopsTheMove) {
  tree.file("target/a.o", "o");
  tree.link("target/current", "a.o");
  CleanupPlan plan = review("target");
  ASSERT_EQ(plan.items.size(), 1u);
  // A symbolic link cannot be created over an existing name, so the old one has to go first. The
  // file a.o stays as it was; the link is the only entry replaced.
  ASSERT_EQ(::unlink(tree.path("target/current").c_str()), 0);
  tree.link("target/current", "b.o");
  TrashResult result = run(plan);
  EXPECT_EQ(result.moved, 0);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_EQ(result.skipped[0].reason, "Contents or identity changed after review. Scan and review again.");
  EXPECT_TRUE(existence(tree.path("target/a.o")).exists);
}

TEST_F(LinksInside, ThePathOfTheRequestThroughALinkIsStillRefused) {
  tree.file("real/target/a.o", "o");
  tree.link("via", "real");
  // Here the link lies above the item, on the path of the request. "target" is a real folder, but
  // it is reached through "via", so the review refuses it instead of recording a link.
  CleanupPlan plan = review("via/target");
  EXPECT_TRUE(plan.items.empty());
  ASSERT_EQ(plan.blocked.size(), 1u);
  EXPECT_EQ(plan.blocked[0].reason, "This item is outside its expected folder or the path was redirected.");
}

TEST_F(LinksInside, PackageDataIsSetApartOnlyInsideAPythonEnvironment) {
  const std::string refused = "\u201Ccacert.pem\u201D looks like a signing key, password file or Xcode project.";
  // Only the first row passes: pyvenv.cfg is a regular file in env, and the certificate lies under
  // env/lib/python3.11/site-packages. Each later row breaks one of these conditions and must be
  // refused like any other .pem file.
  const struct {
    const char* name;
    const char* config;  // where pyvenv.cfg is, if anywhere
    const char* pem;
    const char* refusal;
  } cases[] = {
      {"an environment's packages", "env/pyvenv.cfg", "env/lib/python3.11/site-packages/certifi/cacert.pem", ""},
      {"no pyvenv.cfg", "", "env/lib/python3.11/site-packages/certifi/cacert.pem", "refused"},
      {"pyvenv.cfg a level too high", "pyvenv.cfg", "env/lib/python3.11/site-packages/certifi/cacert.pem", "refused"},
      {"outside lib/python*", "env/pyvenv.cfg", "env/share/site-packages/cacert.pem", "refused"},
      {"not under site-packages", "env/pyvenv.cfg", "env/lib/python3.11/cacert.pem", "refused"},
      {"the environment's own folder", "env/pyvenv.cfg", "env/cacert.pem", "refused"},
      {"a folder named pyvenv.cfg", "env/pyvenv.cfg/", "env/lib/python3.11/site-packages/cacert.pem", "refused"},
  };
  for (const auto& c : cases) {
    // Starts each row from nothing; a pyvenv.cfg left by an earlier row could make a later one
    // pass.
    std::filesystem::remove_all(tree.path("item"));
    const std::string config = c.config;
    // A trailing slash in the table asks for a folder, so "env/pyvenv.cfg/" creates a folder of
    // that name instead of a file.
    if (config.ends_with("/")) tree.folder("item/" + config.substr(0, config.size() - 1));
    else if (!config.empty()) tree.file("item/" + config, "home = /usr/bin\n");
    tree.file(std::string("item/") + c.pem, "-----BEGIN CERTIFICATE-----\n");
    CleanupPlan plan = review("item");
    const std::string reason = plan.blocked.empty() ? "" : plan.blocked[0].reason;
    // The refusal column is a flag: an empty text expects no reason, and any other text expects
    // the sentence above.
    EXPECT_EQ(reason, *c.refusal ? refused : "") << c.name;
  }
}

}  // namespace
}  // namespace orvane
