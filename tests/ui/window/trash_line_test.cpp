/*
 * Runs one TrashLine through a table of trash sizes and checks its visibility, its text, its
 * accessible name and the folder a click passes to the callback.
 */
#include "ui/window/trash_line.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TrashLineTest, ShowsWhatTheTrashHoldsOnlyWhenItHoldsSomething) {
  const std::string folder = "/media/ann/Backup/.Trash-1000";
  const struct {
    TrashSize trash;
    const char* text;  // empty: hidden
  } cases[] = {
      {{2'400'000'000, false, folder}, "2.4 GB in the Trash"},
      {{80'000'000'000, true, folder}, "at least 80 GB in the Trash"},
      {{1, false, folder}, "1 byte in the Trash"},
      {{0, false, folder}, ""},   // empty
      {{0, true, folder}, ""},
      {{-1, false, ""}, ""},      // not known
      {{5'000, false, ""}, ""},   // no folder to show
  };
  QWidget parent;
  std::vector<std::string> asked;
  TrashLine line([&asked](const std::string& f) { asked.push_back(f); }, &parent);
  // In Qt a child widget's isVisible() stays false until its parent is shown, so without this the
  // first three rows would fail.
  parent.show();
  for (const auto& c : cases) {
    // The same line is reused, so the fourth row also checks that the text and folder from "1
    // byte" are dropped.
    line.setTrash(c.trash);
    const bool shown = *c.text != '\0';
    EXPECT_EQ(line.isVisible(), shown) << c.text;
    EXPECT_EQ(line.text().toStdString(), c.text);
    EXPECT_EQ(line.accessibleName().toStdString(), c.text) << "read as it is shown";
    asked.clear();
    // Clicked even when hidden: the callback must then get nothing, and otherwise the folder
    // exactly once.
    line.click();
    EXPECT_EQ(asked, shown ? std::vector<std::string>{folder} : std::vector<std::string>{}) << c.text;
  }
}

}  // namespace
}  // namespace orvane
