/*
 * Checks the file system helpers against real files, links, pipes, sockets and mount points.
 * Reading helpers return either a value or an error with a number and a sentence, while existence
 * and childNames fold failure into a plain false or an empty set. Whether a final link is followed
 * differs: statPath describes the link, existence goes through it, and readSmallFile lets the
 * caller choose. The last test chains the writing helpers, each step relying on the file the one
 * before left.
 */
#include "core/file_system.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/file_descriptor.h"

#include "core/child_names.h"
#include "support/fixture_tree.h"

namespace orvane {
namespace {

using test::FixtureTree;

TEST(FileSystem, StatDoesNotFollowTheFinalLink) {
  FixtureTree tree;
  tree.file("target", "abc");
  tree.link("link", "target");
  EXPECT_EQ(statPath(tree.path("target"))->type(), EntryType::regular);
  EXPECT_EQ(statPath(tree.path("target"))->size, 3);
  EXPECT_EQ(statPath(tree.path("link"))->type(), EntryType::symlink);
  EXPECT_EQ(linkDestination(tree.path("link")).value(), "target");
  EXPECT_EQ(statPath(tree.path("missing")).error().code, ENOENT);
  // EINVAL is what the system reports when asked for the target of something that is not a link,
  // so it is told apart from a missing path.
  EXPECT_EQ(linkDestination(tree.path("target")).error().code, EINVAL);
}

TEST(FileSystem, ExistenceFollowsLinks) {
  FixtureTree tree;
  tree.folder("dir");
  tree.file("file");
  tree.link("dirLink", "dir");
  tree.link("dangling", "nowhere");
  // A dangling link counts as not existing, because the question is put to its target.
  const struct {
    const char* name;
    bool exists, isDirectory;
  } cases[] = {{"dir", true, true}, {"file", true, false}, {"dirLink", true, true},
               {"dangling", false, false}, {"missing", false, false}};
  for (const auto& c : cases) {
    Existence e = existence(tree.path(c.name));
    EXPECT_EQ(e.exists, c.exists) << c.name;
    EXPECT_EQ(e.isDirectory, c.isDirectory) << c.name;
  }
}

TEST(FileSystem, ChildNamesIsEmptyForAnythingThatCannotBeListed) {
  FixtureTree tree;
  tree.file(".hidden");
  tree.folder("sub");
  EXPECT_EQ(childNames(tree.root()), (NameSet{".hidden", "sub"}));
  EXPECT_TRUE(childNames(tree.path(".hidden")).empty());
  EXPECT_TRUE(childNames(tree.path("missing")).empty());
}

// A small file someone else may have replaced: each hostile shape is an error at once, with a
// sentence, never a hang, a crash or a read of something else.
TEST(FileSystem, ASmallFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
  FixtureTree tree;
  tree.file("small", "abc");
  tree.file("at-limit", std::string(8, 'x'));
  tree.file("over-limit", std::string(9, 'x'));
  tree.link("link", "small");
  tree.link("to-zero", "/dev/zero");
  tree.folder("folder");
  ASSERT_EQ(::mkfifo(tree.path("fifo").c_str(), 0600), 0);
  {
    // A huge sparse file costs nothing on disk.
    FileDescriptor sparse{::open(tree.path("sparse").c_str(), O_WRONLY | O_CREAT, 0600)};
    // Sets the length to 8 GiB without writing any data, so a reader that trusted the size would
    // try to allocate all of it.
    ASSERT_EQ(::ftruncate(sparse.fd, 8LL << 30), 0);
  }
  FileDescriptor socketFd{::socket(AF_UNIX, SOCK_STREAM, 0)};
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = tree.path("socket");
  // Strictly less, so that at least one zero byte of the cleared address remains after the copy
  // and ends the path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the tree; nothing needs to listen on it.
  ASSERT_EQ(::bind(socketFd.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const std::string notRegular = "It is not a regular file.", link = "It is a symbolic link.",
                    tooLarge = "It is larger than 8 bytes.";
  const struct {
    std::string path;
    std::optional<std::string> content;
    std::string error;
  } cases[] = {
      {tree.path("small"), "abc", ""},
      {tree.path("at-limit"), std::string(8, 'x'), ""},
      {tree.path("over-limit"), std::nullopt, tooLarge},
      {tree.path("sparse"), std::nullopt, tooLarge},
      {tree.path("link"), std::nullopt, link},
      {tree.path("to-zero"), std::nullopt, link},
      {tree.path("fifo"), std::nullopt, notRegular},
      {tree.path("socket"), std::nullopt, notRegular},
      {tree.path("folder"), std::nullopt, notRegular},
      {"/dev/zero", std::nullopt, notRegular},
      {tree.path("missing"), std::nullopt, "No such file or directory."},
  };
  for (const auto& c : cases) {
    // The limit of 8 is inclusive: 8 bytes are read whole, while 9 bytes give an error and not the
    // first 8.
    auto read = readSmallFile(c.path, 8, FinalLink::refuse);
    if (c.content) {
      ASSERT_TRUE(read) << c.path << ": " << read.error().description;
      EXPECT_EQ(*read, *c.content) << c.path;
    } else {
      ASSERT_FALSE(read) << c.path;
      EXPECT_EQ(read.error().description, c.error) << c.path;
    }
  }
  // Callers can tell a missing file from a refused one through isNoSuchFile, without comparing
  // sentences.
  EXPECT_TRUE(readSmallFile(tree.path("missing"), 8, FinalLink::refuse).error().isNoSuchFile());

  // Followed when asked: a link to a small regular file reads it; its target's shape still counts.
  EXPECT_EQ(readSmallFile(tree.path("link"), 8, FinalLink::follow).value(), "abc");
  // With following on, the reason changes from being a link to what lies behind it: the device is
  // not a regular file.
  EXPECT_EQ(readSmallFile(tree.path("to-zero"), 8, FinalLink::follow).error().description, notRegular);
  tree.link("to-fifo", "fifo");
  tree.link("to-sparse", "sparse");
  EXPECT_EQ(readSmallFile(tree.path("to-fifo"), 8, FinalLink::follow).error().description, notRegular);
  EXPECT_EQ(readSmallFile(tree.path("to-sparse"), 8, FinalLink::follow).error().description, tooLarge);
}

TEST(FileSystem, TellsMountRootsFromOrdinaryFolders) {
  FixtureTree tree;
  EXPECT_EQ(isVolume("/"), true);
  EXPECT_EQ(isVolume("/proc"), true);
  EXPECT_EQ(isVolume(tree.root()), false);
  // Three answers are possible: a path that cannot be examined gives no value, which is different
  // from false.
  EXPECT_EQ(isVolume(tree.path("missing")), std::nullopt);
}

TEST(FileSystem, CreatesFoldersWritesAtomicallyAndAppends) {
  FixtureTree tree;
  std::string logs = tree.path("Library/Logs");
  ASSERT_TRUE(createFolders(logs));
  ASSERT_TRUE(createFolders(logs));  // already there
  std::string file = logs + "/x.log";
  ASSERT_TRUE(writeAtomically(file, "one\n"));
  ASSERT_TRUE(appendAndSync(file, "two\n"));
  EXPECT_EQ(readWholeFile(file).value(), "one\ntwo\n");
  // Two lines of four bytes each, line feeds included, make 8.
  EXPECT_EQ(itemSize(file).value(), 8);
  // Writing replaces the whole content, so an empty text leaves an empty file and not the old
  // lines.
  ASSERT_TRUE(writeAtomically(file, ""));
  EXPECT_EQ(readWholeFile(file).value(), "");
  EXPECT_EQ(childNames(logs), (NameSet{"x.log"}));  // no temporary file left behind

  // Appending does not create the file: it has to exist already, unlike with writeAtomically.
  EXPECT_EQ(appendAndSync(tree.path("missing.log"), "x").error().code, ENOENT);
  tree.file("blocker");
  // A regular file in the middle of the path cannot hold a folder, so creation fails and does not
  // replace it.
  EXPECT_FALSE(createFolders(tree.path("blocker/sub")));
  EXPECT_FALSE(writeAtomically(tree.path("nofolder/x"), "x"));
}

}  // namespace
}  // namespace orvane
