// The model test support under the QApplication a widget test program starts from.

#include <gtest/gtest.h>

#include <QApplication>
#include <thread>

#include "cleanup/main_thread_queue.h"
#include "core/locations.h"
#include "support/model_fixture.h"

namespace orvane {
namespace {

TEST(UiTestSupport, ModelsRunUnderTheProgramsQApplication) {
  ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
  test::ModelFixture fixture;
  EXPECT_EQ(&test::coreApplication(), QCoreApplication::instance());
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_EQ(homeFolder().rfind(std::getenv("ORVANE_TEST_ROOT"), 0), 0u);

  MainThreadQueue queue;
  bool ran = false;
  std::thread([&] { queue.post([&] { ran = true; }); }).join();
  EXPECT_TRUE(test::waitUntil([&] { return ran; }));
}

}  // namespace
}  // namespace orvane
