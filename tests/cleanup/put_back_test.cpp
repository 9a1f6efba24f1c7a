// Which moves the log's records offer to put back.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "cleanup/execution.h"
#include "cleanup/moved_identity.h"
#include "cleanup/put_back.h"

namespace orvane {
namespace {

// The Trash path has no field of its own in a record. It is part of the detail text after a fixed
// prefix, and movesRecorded has to take it out again.
LogRecord trashed(std::string time, std::string path, std::string destination, std::int64_t bytes = 1) {
  return {std::move(time), "TRASHED", bytes, std::move(path), "Trash destination: " + std::move(destination)};
}
LogRecord other(std::string action, std::string path = "") { return {"t", std::move(action), -1, std::move(path), ""}; }

TEST(MovesRecorded, NewestFirstOnePerTrashEntry) {
  // The last two TRASHED records test the reading of the detail text. In the one for /h/c the
  // closing sentence is cut off although the path itself contains ". ", so cutting at the first ".
  // " would be wrong. The one for /h/d lacks the prefix and yields no move.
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
  // The move with time 3 comes before the one with time 2. The move with time 1 went to the same
  // Trash path as the latter and is gone.
  EXPECT_EQ(movesRecorded(records),
            (std::vector<MovedItem>{{"/h/c", "/h/T/files/c. x", -1, "3"}, {"/h/a", "/h/T/files/a", 7, "2"}}));
}

TEST(MovesRecorded, AMovePutBackIsNoLongerOfferedAndTheIdentityComesAlong) {
  LogRecord moved = trashed("1", "/h/a", "/h/T/files/a");
  moved.item = "device=1 inode=2 type=file size=3 changed=4.000000005 born=-";
  // Names the same original path and the same Trash path as the move, which is what cancels it in
  // the list.
  const LogRecord back{"2", "RESTORED", 1, "/h/a", "From the Trash: /h/T/files/a"};
  EXPECT_EQ(movesRecorded({moved}), (std::vector<MovedItem>{{"/h/a", "/h/T/files/a", 1, "1", moved.item}}));
  EXPECT_TRUE(movesRecorded({moved, back}).empty());
  // Moved again to the same Trash name after the put back: that newer move is offered.
  EXPECT_EQ(movesRecorded({moved, back, trashed("3", "/h/a", "/h/T/files/a")}).size(), 1u);
}

TEST(MovedIdentity, ReadsBackExactlyWhatItWrote) {
  // The two values cover the edges of the format: the largest 64-bit inode number, a time before
  // 1970, the largest nanosecond part, and a birth time both present and absent.
  const MovedIdentity file{2049, 131, EntryType::regular, 3, {1'734'480'000, 1}, std::nullopt};
  const MovedIdentity folder{66305, 18'446'744'073'709'551'615u, EntryType::directory, 4096, {-5, 999'999'999},
                             FileTime{1'600'000'000, 0}};
  for (const MovedIdentity& identity : {file, folder}) EXPECT_EQ(parseIdentity(identityText(identity)), identity);
  // Pins the stored text itself. One nanosecond is padded to nine digits, since ".1" would read as
  // a tenth of a second, and an absent birth time is written as "-".
  EXPECT_EQ(identityText(file), "device=2049 inode=131 type=file size=3 changed=1734480000.000000001 born=-");
}

TEST(MovedIdentity, AnyOtherTextIsNoIdentity) {
  // Parsing is strict: even a doubled space or an extra field gives no identity at all, rather
  // than one read in part. A change to the format must therefore be made in identityText and
  // parseIdentity together.
  for (std::string_view text : {
           "",
           "device=2049 inode=131 type=file size=3 changed=1734480000.000000001",  // a field missing
           "inode=131 device=2049 type=file size=3 changed=1734480000.000000001 born=-",  // out of order
           "device=2049 inode=131 type=fifo size=3 changed=1734480000.000000001 born=-",
           "device=2049 inode=131 type=file size=3 changed=1734480000.1 born=-",  // nanoseconds not 9 digits
           "device=2049 inode=131 type=file size=3 changed=1734480000.000000001 born=x",
           "device=2049 inode=-1 type=file size=3 changed=1734480000.000000001 born=-",
           "device=2049  inode=131 type=file size=3 changed=1734480000.000000001 born=-",
           "device=2049 inode=131 type=file size=3 changed=1734480000.000000001 born=- extra=1",
       })
    EXPECT_EQ(parseIdentity(text), std::nullopt) << text;
}

TEST(MovedIdentity, EveryFieldMustMatch) {
  FileStat stat;
  stat.device = 7, stat.inode = 8, stat.mode = S_IFREG | 0644, stat.size = 9, stat.changed = {10, 11};
  // Taken before any change, so each row below compares this one record with a stat that differs
  // in a single field.
  const MovedIdentity recorded = identityOf(stat);
  EXPECT_TRUE(isRecordedItem(recorded, stat));
  std::vector<std::pair<const char*, std::function<void(FileStat&)>>> changes{
      {"device", [](FileStat& s) { s.device += 1; }},   {"inode", [](FileStat& s) { s.inode += 1; }},
      {"type", [](FileStat& s) { s.mode = S_IFDIR | 0755; }}, {"size", [](FileStat& s) { s.size += 1; }},
      {"changed", [](FileStat& s) { s.changed.nanos += 1; }}, {"born", [](FileStat& s) { s.born = FileTime{1, 0}; }},
  };
  for (auto& [name, change] : changes) {
    // Copied anew for each row; otherwise the differences would add up and a field that is not
    // compared could go unnoticed.
    FileStat other = stat;
    change(other);
    EXPECT_FALSE(isRecordedItem(recorded, other)) << name;
  }
}

TEST(MovesRecorded, TheLastCleanupIsWhatFollowsItsRecord) {
  // A CLEANUP record opens a cleanup, and the moves after it belong to it until the next such
  // record.
  const std::vector<LogRecord> first{other("CLEANUP"), trashed("1", "/h/a", "/h/T/files/a")};
  std::vector<LogRecord> both = first;
  both.insert(both.end(), {other("CLEANUP"), trashed("2", "/h/b", "/h/T/files/b"), other("LOGIN ITEM")});
  // The move of /h/a came before the second CLEANUP record and is left out. The LOGIN ITEM record
  // after the move neither ends the cleanup nor adds to it.
  EXPECT_EQ(movesOfLastCleanup(both), (std::vector<MovedItem>{{"/h/b", "/h/T/files/b", 1, "2"}}));
  EXPECT_EQ(movesOfLastCleanup(first), (std::vector<MovedItem>{{"/h/a", "/h/T/files/a", 1, "1"}}));
  EXPECT_TRUE(movesOfLastCleanup({trashed("1", "/h/a", "/h/T/files/a")}).empty()) << "no cleanup record, no guess";
}

}  // namespace
}  // namespace orvane
