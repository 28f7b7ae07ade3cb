// A fixture for the scene commands: runs headless-host with --json and reads the scene back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_host.h"
#include "temp_folder.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Names = std::vector<std::string>;

class SceneRun : public ::testing::Test {
 protected:
  /// A path in the test's own temporary folder.
  std::string Temp(const std::string& name) const { return (folder_ / name).string(); }
  /// The folder of demo set `name`.
  static std::string Set(const std::string& name) { return (kDemoCollection / name).string(); }

  /// Runs the command with --json and answers the scene it printed.
  static ordered_json Scene(std::vector<std::string> args) {
    args.push_back("--json");
    const auto run = RunHost(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? ordered_json::parse(run.out) : ordered_json();
  }
  static Names NamesOf(const ordered_json& list) {
    Names names;
    for (const auto& element : list) names.push_back(element["name"]);
    return names;
  }
  /// The child of `parent` named `name`; a failure and an empty value when there is none.
  static const ordered_json& ChildNamed(const ordered_json& parent, const std::string& name) {
    for (const auto& child : parent["children"]) {
      if (child["name"] == name) return child;
    }
    ADD_FAILURE() << "no child " << name;
    static const ordered_json none;
    return none;
  }

  test_files::TempFolder folder_{"lumivane-e2e-scene"};
};

}  // namespace e2e
