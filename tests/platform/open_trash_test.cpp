/*
 * Checks the order of fallbacks for showing the Trash: first the trash URL, then the folder, then
 * revealing that folder. A fake workspace records the requests and is told which of them succeed.
 * Each later step may follow only once the earlier one has been answered as failed.
 */
#include "platform/open_trash.h"

#include <gtest/gtest.h>

#include "core/locations.h"
#include "support/fake_workspace.h"

namespace orvane {
namespace {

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
    // Holds back the answer to the URL request, so the test can see that nothing else is opened
    // until answerHeld is called.
    workspace.hold = true;
    openTrash(workspace);
    EXPECT_EQ(workspace.urls, std::vector<std::string>{"trash:///"});
    EXPECT_TRUE(workspace.opened.empty()) << "nothing else before the desktop answers";
    workspace.answerHeld();
    EXPECT_EQ(workspace.opened, c.opened);
    EXPECT_EQ(workspace.revealed, c.revealed);
  }
}

TEST(OpenTrash, OneDrivesTrashFallsBackToItsOwnFolder) {
  const std::string folder = "/media/ann/Backup/.Trash-1000";
  test::FakeWorkspace workspace;
  openTrash(workspace, folder);
  EXPECT_EQ(workspace.urls, std::vector<std::string>{"trash:///"}) << "the Trash view lists every drive's Trash";
  EXPECT_TRUE(workspace.opened.empty());
  // From here both requests fail, so the drive's own folder must be opened and then revealed, not
  // the home Trash.
  workspace.urlSucceeds = workspace.openSucceeds = false;
  openTrash(workspace, folder);
  EXPECT_EQ(workspace.opened, std::vector<std::string>{folder});
  EXPECT_EQ(workspace.revealed, std::vector<std::string>{folder});
}

}  // namespace
}  // namespace orvane
