// A Python environment made by the system's python3 holds links out of the tree (bin/python3
// to /usr/bin/python3) and pip's bundled certificate list: it is reviewable and moved as it
// is, links and all, while every other rule still holds inside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/file_system.h"
#include "support/review_and_move.h"
#include "support/run_program.h"

namespace orvane {
namespace {

class PythonEnvironment : public test::ReviewAndMove {
 protected:
  std::string refusal(const std::string& relative) {
    CleanupPlan plan = review(relative);
    return plan.blocked.empty() ? "(passed)" : plan.blocked[0].reason;
  }
};

TEST_F(PythonEnvironment, ARealEnvironmentWithPipIsReviewedAndMovedWithItsLinks) {
  const std::string python = "/usr/bin/python3";
  tree.file("pyproject.toml", "[project]\nname = \"app\"\n");
  const auto made = test::runProgram(python, {"-m", "venv", tree.path(".venv")});
  if (made.status != 0) {
    if (std::getenv("CI")) FAIL() << "python3 -m venv failed (scripts/setup-deps installs python3-venv): " << made.err;
    GTEST_SKIP() << "python3 -m venv cannot make an environment here (python3-venv missing?): " << made.err;
  }
  const auto interpreter = statPath(python);
  ASSERT_TRUE(interpreter);
  ASSERT_EQ(linkDestination(tree.path(".venv/bin/python3")).value(), python);
  std::string packages;
  for (const auto& entry : std::filesystem::directory_iterator(tree.path(".venv/lib")))
    packages = ".venv/lib/" + entry.path().filename().string() + "/site-packages";
  ASSERT_TRUE(existence(tree.path(packages + "/pip/_vendor/certifi/cacert.pem")).exists);

  // Every rule but the sensitive extension still holds inside the environment, and that one
  // still holds outside its packages.
  const struct {
    std::string added;
    std::string refusal;
  } cases[] = {
      {".venv/certs/server.pem", "\u201Cserver.pem\u201D looks like a signing key, password file or Xcode project."},
      {".venv/lib/notes.key", "\u201Cnotes.key\u201D looks like a signing key, password file or Xcode project."},
      {packages + "/app/id_rsa", "\u201Cid_rsa\u201D looks like a signing key, password file or Xcode project."},
      {packages + "/app/.env.local", "\u201C.env.local\u201D looks like a signing key, password file or Xcode project."},
      {packages + "/app/.git/config", "It's inside \u201C.git\u201D, which holds keys, passwords or version history."},
  };
  for (const auto& c : cases) {
    tree.file(c.added, "x");
    EXPECT_EQ(refusal(".venv"), c.refusal) << c.added;
    std::error_code ignored;
    std::filesystem::remove(tree.path(c.added));
    std::filesystem::remove(std::filesystem::path(tree.path(c.added)).parent_path(), ignored);  // only when empty
  }

  CleanupPlan plan = review(".venv");
  ASSERT_EQ(plan.items.size(), 1u) << (plan.blocked.empty() ? "" : plan.blocked[0].reason);
  TrashResult result = run(plan);
  ASSERT_EQ(result.moved, 1) << (result.skipped.empty() ? "" : result.skipped[0].reason);
  EXPECT_FALSE(existence(tree.path(".venv")).exists);
  ASSERT_EQ(result.movedItems.size(), 1u);
  EXPECT_EQ(linkDestination(result.movedItems[0].location + "/bin/python3").value(), python);
  const auto after = statPath(python);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->inode, interpreter->inode);
  EXPECT_EQ(after->modified.seconds, interpreter->modified.seconds);
}

}  // namespace
}  // namespace orvane
