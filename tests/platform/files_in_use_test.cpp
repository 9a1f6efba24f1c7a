#include "platform/files_in_use.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "platform/proc_maps.h"
#include "support/fixture_tree.h"
#include "support/holding_process.h"

namespace orvane {
namespace {

FileIdentity identityOf(const std::string& path) {
  auto stat = statPath(path);
  EXPECT_TRUE(stat) << path;
  return stat ? FileIdentity{stat->device, stat->inode} : FileIdentity{};
}

TEST(ProcMaps, ReadsTheDeviceAndInodeOfEachMappedFileOnce) {
  const std::string maps =
      "55d0c0a00000-55d0c0a02000 r--p 00000000 fd:01 1835041                    /usr/bin/sleep\n"
      "55d0c0a02000-55d0c0a06000 r-xp 00002000 fd:01 1835041                    /usr/bin/sleep\n"
      "55d0c1b8f000-55d0c1bb0000 rw-p 00000000 00:00 0                          [heap]\n"
      "7f2a3c000000-7f2a3c021000 rw-p 00000000 00:00 0 \n"
      "7f2a3c200000-7f2a3c228000 r--p 00000000 103:02 42 /home/a/My Project/target/lib with spaces.so (deleted)\n"
      "7f2a3c300000-7f2a3c301000 r--s 00000000 00:1a 7                          /memfd:shared (deleted)\n"
      "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0                  [vsyscall]\n"
      "7f2a3c400000-7f2a3c401000 r--p 00000000 fd:01 1835041                    /usr/bin/sleep";
  const std::vector<FileIdentity> expected{
      {makedev(0xfd, 0x01), 1835041}, {makedev(0x103, 0x02), 42}, {makedev(0, 0x1a), 7}, {makedev(0xfd, 0x01), 1835041}};
  EXPECT_EQ(mappedFiles(maps), expected);
}

TEST(ProcMaps, PassesOverLinesThatDoNotReadAsTheKernelWritesThem) {
  for (std::string_view line : {
           "",
           "garbage",
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd01 42 /a",      // no colon
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd:0g 42 /a",     // not hex
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd:01 4x2 /a",    // not a number
           "7f2a3c200000-7f2a3c228000 r--p 00000000 1000:01 42 /a",   // major past 12 bits
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd:100000 42 /a", // minor past 20 bits
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd:01 99999999999999999999 /a",
           "7f2a3c200000-7f2a3c228000 r--p 00000000 fd:01",
       })
    EXPECT_TRUE(mappedFiles(line).empty()) << line;
}

TEST(ProcMaps, ALineWrittenAsTheKernelWritesItReadsBack) {
  for (const FileIdentity& identity :
       {FileIdentity{makedev(0xfd, 1), 1}, FileIdentity{makedev(0xfff, 0xfffff), UINT64_MAX}, FileIdentity{0, 12}})
    EXPECT_EQ(mappedFiles(mapsLine(identity, "/x y")), std::vector<FileIdentity>{identity});
  EXPECT_EQ(programName("cargo\n"), "cargo");
  EXPECT_EQ(programName("two\nlines\n"), "two\nlines");
}

// A /proc of folders and links made for the test: each process's links lead to real files,
// so their identities are the files'; a process missing its files is passed over.
TEST(FilesInUse, CollectsWorkingFoldersRootsOpenAndMappedFilesOfEveryReadableProcess) {
  test::FixtureTree files{"used"};
  const std::string work = files.folder("work");
  const std::string open = files.file("open.txt", "x");
  const std::string mapped = files.file("mapped.so", "x");
  const std::string elsewhere = files.folder("elsewhere");
  const std::string unnamed = files.folder("unnamed");
  const std::string kernel = files.folder("kernel");

  test::FixtureTree proc{"proc"};
  proc.file("4194399/comm", "make\n");
  proc.link("4194399/cwd", work);
  proc.link("4194399/root", "/");
  proc.link("4194399/fd/0", "/dev/null");
  proc.link("4194399/fd/3", open);
  proc.file("4194399/maps", mapsLine(identityOf(mapped), mapped) + "\n");
  // A later process using the same folder: the lower number is named.
  proc.file("4194400/comm", "cargo\n");
  proc.link("4194400/cwd", work);
  proc.link("4194400/root", elsewhere);
  // Processes that cannot be read, whole or in part.
  proc.folder("4194401");
  proc.link("4194402/cwd", files.path("gone"));
  proc.file("4194402/maps", "not maps");
  proc.file("4194402/fd", "not a folder");
  // A process whose name cannot be read (it ended since the pass) is still a user.
  proc.link("4194403/cwd", unnamed);
  // A process without memory (a kernel thread, or one ending) holds none of the user's files:
  // an empty maps read passes over the rest of it.
  proc.file("4194404/maps", "");
  proc.link("4194404/cwd", kernel);
  proc.file("self", "not a process");

  const FilesInUse inUse = FilesInUse::read(proc.root());
  const struct {
    std::string path;
    long pid;
    std::string program;
  } cases[] = {{work, 4194399, "make"},
               {open, 4194399, "make"},
               {mapped, 4194399, "make"},
               {elsewhere, 4194400, "cargo"},
               {unnamed, 4194403, "another program"},
               {kernel, 0, ""},
               {files.root(), 0, ""}};
  for (const auto& c : cases) {
    const auto user = inUse.user(identityOf(c.path));
    if (c.pid == 0) {
      EXPECT_FALSE(user) << c.path;
      continue;
    }
    ASSERT_TRUE(user) << c.path;
    EXPECT_EQ(user->pid, c.pid) << c.path;
    EXPECT_EQ(user->program, c.program) << c.path;
  }
  EXPECT_EQ(FilesInUse::read(files.path("no-proc")).files(), 0u);
}

// Enough processes that two threads share the pass, each taking every other one: every
// process is read, and a file used by processes of both threads names the lowest-numbered.
TEST(FilesInUse, APassSharedByTwoThreadsMissesNoProcessAndNamesTheLowestNumbered) {
  constexpr long kFirst = 4194300, kProcesses = 90;
  test::FixtureTree files{"shared-pass"};
  test::FixtureTree proc{"proc"};
  std::vector<std::string> folders;
  for (long i = 0; i < kProcesses; ++i) {
    const std::string pid = std::to_string(kFirst + i);
    folders.push_back(files.folder("work" + std::to_string(i)));
    proc.file(pid + "/comm", "p" + std::to_string(i) + "\n");
    proc.link(pid + "/cwd", folders.back());
  }
  // Read by the other thread, the next thread and the other thread again.
  const std::string common = files.file("common.txt", "x");
  for (long i : {5, 6, 7}) proc.link(std::to_string(kFirst + i) + "/fd/3", common);

  const FilesInUse inUse = FilesInUse::read(proc.root());
  for (long i = 0; i < kProcesses; ++i) {
    const auto user = inUse.user(identityOf(folders[static_cast<std::size_t>(i)]));
    ASSERT_TRUE(user) << i;
    EXPECT_EQ(user->pid, kFirst + i);
  }
  const auto user = inUse.user(identityOf(common));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->pid, kFirst + 5);
  EXPECT_EQ(user->program, "p5");
  EXPECT_EQ(inUse.processes(), static_cast<std::size_t>(kProcesses));
}

TEST(FilesInUse, FindsRealProcessesButNeverThisOne) {
  test::FixtureTree tree{"live"};
  const std::string folder = tree.folder("cwd");
  const std::string open = tree.file("open.bin", "x");
  const std::string mapped = tree.file("mapped.bin", "x");
  test::HoldingProcess inFolder(test::HoldingProcess::Use::workingFolder, folder);
  test::HoldingProcess holding(test::HoldingProcess::Use::openFile, open);
  test::HoldingProcess mapping(test::HoldingProcess::Use::mappedFile, mapped);
  ASSERT_TRUE(inFolder.holds() && holding.holds() && mapping.holds());

  const FilesInUse inUse = FilesInUse::read();
  const std::pair<std::string, pid_t> cases[] = {
      {folder, inFolder.pid()}, {open, holding.pid()}, {mapped, mapping.pid()}};
  for (const auto& [path, pid] : cases) {
    const auto user = inUse.user(identityOf(path));
    ASSERT_TRUE(user) << path;
    EXPECT_EQ(user->pid, pid) << path;
    EXPECT_EQ(user->program, "holder") << path;
  }
  // This process's own working folder is not reported as in use by itself.
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  const auto self = inUse.user(identityOf(here));
  EXPECT_TRUE(!self || self->pid != ::getpid());
}

}  // namespace
}  // namespace orvane
