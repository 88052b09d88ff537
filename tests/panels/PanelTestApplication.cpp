/*
 * Creates a QApplication for the panel tests on first need, unless one already exists. It keeps
 * that instance in a function-local holder, which a gtest global environment resets in TearDown
 * after all tests have run.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "PanelTestSupport.h"

namespace {

std::unique_ptr<QApplication>& Application()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

class TApplicationEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { Application().reset(); }
};

// gtest owns the environments it is given
[[maybe_unused]] ::testing::Environment* const kApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace

void EnsureApplication()
{
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv, so they are static to outlive it.
    static int argc = 1;
    static char name[] = "tests_panels";
    static char* argv[] = {name, nullptr};
    Application() = std::make_unique<QApplication>(argc, argv);
}
