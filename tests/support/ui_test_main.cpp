// Widget tests: a QApplication made before any test, on the offscreen platform unless the
// environment names another (a real X server for tray tests). Model fixtures reuse it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "support/temporary_home.h"

int main(int argc, char** argv) {
  orvane::test::TemporaryHome home;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Same dispatcher choice as the model tests (see qt_application.h).
  ::setenv("QT_NO_GLIB", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
