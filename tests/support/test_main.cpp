#include "support/StoreTestEnv.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#ifdef VORN_GUI_TESTS
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

namespace {

// The engine of the run (SQLite or the test server) for every database a test creates.
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { vorn::test::UseTestEngine(); }
    void TearDown() override { vorn::test::DropTestDatabases(); }
};

} // namespace

int main(int argc, char** argv)
{
    vorn::test::PinEnvironment();
    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
    return RUN_ALL_TESTS();
}
