// One QApplication for the whole test program, created before the first test runs; the
// widget tests need it and the locale and colour helpers read it. CTest sets
// QT_QPA_PLATFORM=offscreen; a run by hand falls back to it as well. Compiled into each
// controls test program (a registration alone would be dropped from a static library).
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>

namespace {

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillet_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
