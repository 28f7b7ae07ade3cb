// Every test starts with no armed faults and an empty console, whatever the test before it did.
#include <gtest/gtest.h>

#include "host/console.h"
#include "host/faults.h"

namespace {

class HostReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    host::faults::Reset();
    host::ClearConsole();
  }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HostReset);
  return true;
}();

}  // namespace
