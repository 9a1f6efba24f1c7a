// Which moves the log's records offer to put back.

#include <gtest/gtest.h>

#include "cleanup/execution.h"
#include "cleanup/put_back.h"

namespace orvane {
namespace {

LogRecord trashed(std::string time, std::string path, std::string destination, std::int64_t bytes = 1) {
  return {std::move(time), "TRASHED", bytes, std::move(path), "Trash destination: " + std::move(destination)};
}
LogRecord other(std::string action, std::string path = "") { return {"t", std::move(action), -1, std::move(path), ""}; }

TEST(MovesRecorded, NewestFirstOnePerTrashEntry) {
  const std::vector<LogRecord> records{
      other("MOVE_INTENT", "/h/a"),
      trashed("1", "/h/a", "/h/T/files/a"),
      other("BLOCKED_OR_FAILED", "/h/b"),
      // Put back, moved again under the same Trash name: only the newest move counts.
      other("RESTORED", "/h/a"),
      trashed("2", "/h/a", "/h/T/files/a", 7),
      trashed("3", "/h/c", "/h/T/files/c. x" + std::string(". ") + std::string(sentences::interruptedArrived), -1),
      {"4", "TRASHED", 5, "/h/d", "something else"},
  };
  EXPECT_EQ(movesRecorded(records),
            (std::vector<MovedItem>{{"/h/c", "/h/T/files/c. x", -1, "3"}, {"/h/a", "/h/T/files/a", 7, "2"}}));
}

TEST(MovesRecorded, TheLastCleanupIsWhatFollowsItsRecord) {
  const std::vector<LogRecord> first{other("CLEANUP"), trashed("1", "/h/a", "/h/T/files/a")};
  std::vector<LogRecord> both = first;
  both.insert(both.end(), {other("CLEANUP"), trashed("2", "/h/b", "/h/T/files/b"), other("LOGIN ITEM")});
  EXPECT_EQ(movesOfLastCleanup(both), (std::vector<MovedItem>{{"/h/b", "/h/T/files/b", 1, "2"}}));
  EXPECT_EQ(movesOfLastCleanup(first), (std::vector<MovedItem>{{"/h/a", "/h/T/files/a", 1, "1"}}));
  EXPECT_TRUE(movesOfLastCleanup({trashed("1", "/h/a", "/h/T/files/a")}).empty()) << "no cleanup record, no guess";
}

}  // namespace
}  // namespace orvane
