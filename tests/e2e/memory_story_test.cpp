// headless-host session: one whole story of a person's, played again and again with the host
// refusing memory once, at each call in turn, the way SQLite tests every allocation. Whatever
// the host refuses, nothing crashes, whatever ends otherwise than it does with all the memory
// it asks for has been told to the person by then, and no stored collection is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_host.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::kDemoCollection;
using e2e::Quoted;
using Json = nlohmann::json;

// The collections stored before the story starts: name and folder.
const std::vector<std::pair<std::string, std::string>> kStored = {
    {"One", kDemoCollection.string()},
    {"Two", kDemoCollection.string()},
    {"Three", kDemoCollection.string()},
};

// What the person sees and what is stored at the end of a stage.
struct Stage {
  Json window;
  Json scene;
  Json prefs;
  Json console;
  Json messages;
};

struct Played {
  e2e::Run run;
  std::vector<Stage> stages;
  /// The faults still armed at the end; null when the story stopped before it.
  Json armed;
  /// The preference file as the host left it.
  Json file;
};

// Whether `later` holds an entry that `earlier` does not: a console line or a message box the
// person got beyond those of the story that had all its memory.
bool HoldsMore(const Json& later, const Json& earlier) {
  return std::any_of(later.begin(), later.end(), [&](const Json& entry) {
    return std::find(earlier.begin(), earlier.end(), entry) == earlier.end();
  });
}

class MemoryStory : public ::testing::Test {
 protected:
  /// Plays the story with the line `fault` before the plug-in starts (empty: no fault).
  Played Play(const std::string& fault) {
    Json store = {{"format", "headless-host preferences"}, {"version", 1}};
    Json values = {{"1207", {{"int", static_cast<int>(kStored.size())}}}};
    for (size_t i = 0; i < kStored.size(); ++i) {
      values[std::to_string(1250 + 2 * i)] = {{"path", kStored[i].second}};
      values[std::to_string(1251 + 2 * i)] = {{"string", kStored[i].first}};
    }
    store["plugins"]["1025128"] = values;
    test_files::WriteFile(PrefsFile(), store.dump());

    const std::string stage =
        "print window --json\nprint scene --json\nprint prefs --json\nprint console --json\n"
        "print messages --json\n";
    const std::string script = "prefs " + Quoted(PrefsFile().string()) + "\n" + fault +
                               "\nstart\n" + stage + "run\n" + stage + "modal 10089=Added " +
                               Quoted("10090=" + kDemoCollection.string()) +
                               " press 1\nmenu 6003\n" + stage +          //
                               "set 10053 warm\npress 10058\n" + stage +  // the keyword filter
                               "thumb 0\n" + stage +    // the first set that is left
                               "menu 6012\n" + stage +  // "Apply preset" closes the window
                               "run\n" + stage + "close\n" + stage +  // opened again, and closed
                               "print faults --json\n";
    test_files::WriteFile(folder_ / "story.session", script);

    Played played;
    played.run = e2e::RunHost({"session", (folder_ / "story.session").string()});
    std::istringstream lines(played.run.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != '{') continue;
      const Json print = Json::parse(line);
      const std::string what = print["print"];
      if (what == "window") played.stages.emplace_back();
      if (what == "faults") {
        played.armed = print["armed"];
      } else if (!played.stages.empty()) {
        Stage& last = played.stages.back();
        if (what == "window") last.window = print;
        if (what == "scene") last.scene = print;
        if (what == "prefs") last.prefs = print;
        if (what == "console") last.console = print["lines"];
        if (what == "messages") last.messages = print["boxes"];
      }
    }
    played.file = Json::parse(test_files::ReadFile(PrefsFile()), nullptr, false);
    return played;
  }

  /// Checks the story played with `fault` failing the call after `skip` calls against the
  /// story that had all its memory; answers whether the fault struck.
  bool Check(const Played& clean, const std::string& fault, int skip) {
    const Played played = Play("fault " + fault + " " + std::to_string(skip) + " 1");
    SCOPED_TRACE(fault + " after " + std::to_string(skip) + " calls");
    const e2e::Run& run = played.run;
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

    // Each stage that ends otherwise has told the person something by its end. A story that
    // stopped (a thumbnail that is not there to click) stopped after a stage that had told.
    const size_t stages = played.stages.size();
    EXPECT_LE(stages, clean.stages.size());
    for (size_t i = 0; i < stages && i < clean.stages.size(); ++i) {
      const Stage& stage = played.stages[i];
      const Stage& expected = clean.stages[i];
      const bool differs = stage.window != expected.window || stage.scene != expected.scene ||
                           stage.prefs != expected.prefs;
      const bool told = HoldsMore(stage.console, expected.console) ||
                        HoldsMore(stage.messages, expected.messages);
      EXPECT_TRUE(!differs || told)
          << "stage " << i << " ends otherwise, untold; console " << stage.console.dump()
          << ", messages " << stage.messages.dump();
    }
    if (stages < clean.stages.size()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(stages > 0 &&
                  (HoldsMore(played.stages.back().console, clean.stages[stages - 1].console) ||
                   HoldsMore(played.stages.back().messages, clean.stages[stages - 1].messages)))
          << "stopped untold after stage " << stages << ": " << run.err;
    }

    // Every collection stored before the story is still stored.
    const Json& values = played.file["plugins"]["1025128"];
    const int count = values.contains("1207") ? values["1207"].value("int", 0) : 0;
    for (const auto& [name, folder] : kStored) {
      bool found = false;
      for (int i = 0; i < count && !found; ++i) {
        const std::string nameKey = std::to_string(1251 + 2 * i);
        const std::string folderKey = std::to_string(1250 + 2 * i);
        found = values.contains(nameKey) && values.contains(folderKey) &&
                values[nameKey] == Json({{"string", name}}) &&
                values[folderKey] == Json({{"path", folder}});
      }
      EXPECT_TRUE(found) << name << " is no longer stored: " << played.file.dump();
    }
    return played.armed.is_null() || played.armed.empty();
  }

  fs::path PrefsFile() const { return folder_ / "prefs.json"; }

  test_files::TempFolder folder_{"lumivane-memory-story"};
};

TEST_F(MemoryStory, EveryRefusedAllocationIsToldAndLosesNoStoredCollection) {
  const Played clean = Play("");
  ASSERT_EQ(clean.run.status, 0) << clean.run.err;
  ASSERT_EQ(clean.stages.size(), 8u);
  // The story as it goes with all its memory: the added collection is filtered, a set applied.
  EXPECT_EQ(clean.stages[2].window["collections"], Json({"One", "Two", "Three", "Added"}));
  EXPECT_EQ(clean.stages[3].window["filterOn"], true);
  EXPECT_EQ(clean.stages[5].window["open"], false);
  EXPECT_FALSE(clean.stages[5].scene["objects"].empty());
  EXPECT_EQ(clean.stages[7].prefs["keys"]["1207"]["value"], 4);

  // Each fault is armed at every call in turn, until the story no longer reaches it.
  constexpr int kMostCalls = 10000;
  for (const char* fault : {"memory-block", "array-grow"}) {
    int calls = 0;
    while (calls < kMostCalls && Check(clean, fault, calls)) ++calls;
    EXPECT_GT(calls, 0) << fault << " never struck";
    EXPECT_LT(calls, kMostCalls) << fault;
    RecordProperty(fault, calls);
  }
}

}  // namespace
