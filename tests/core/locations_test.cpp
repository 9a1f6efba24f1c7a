#include "core/locations.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/file_system.h"
#include "core/open_trash.h"
#include "core/paths.h"
#include "support/fake_workspace.h"

namespace orvane {
namespace {

TEST(Locations, FollowTheTemporaryHomeAndDataFolders) {
  EXPECT_EQ(homeFolder(), std::getenv("HOME"));
  EXPECT_EQ(homePath(), resolved(std::getenv("HOME")));
  EXPECT_EQ(dataHome(), std::getenv("XDG_DATA_HOME"));
  EXPECT_EQ(trashFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/Trash");
  EXPECT_EQ(processHome(), std::string(std::getenv("XDG_DATA_HOME")) + "/orvane");
  EXPECT_TRUE(existence(processHome()).isDirectory);
  EXPECT_FALSE(ownBundlePath().empty());
  EXPECT_FALSE(userName().empty());
}

TEST(OpenTrash, TriesTheTrashViewThenTheFolderThenRevealsIt) {
  const struct {
    bool urlSucceeds, openSucceeds;
    std::vector<std::string> opened, revealed;
  } cases[] = {
      {true, true, {}, {}},
      {false, true, {trashFolder()}, {}},
      {false, false, {trashFolder()}, {trashFolder()}},
  };
  for (const auto& c : cases) {
    test::FakeWorkspace workspace;
    workspace.urlSucceeds = c.urlSucceeds;
    workspace.openSucceeds = c.openSucceeds;
    workspace.hold = true;
    openTrash(workspace);
    EXPECT_EQ(workspace.urls, std::vector<std::string>{"trash:///"});
    EXPECT_TRUE(workspace.opened.empty()) << "nothing else before the desktop answers";
    workspace.answerHeld();
    EXPECT_EQ(workspace.opened, c.opened);
    EXPECT_EQ(workspace.revealed, c.revealed);
  }
}

}  // namespace
}  // namespace orvane
