// headless-host apply and clear on the demo sets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/filename.h"
#include "scene_run.h"

namespace {

using namespace e2e;

class SceneCommands : public e2e::SceneRun {
 protected:
  /// A set in the test's folder: its description file and the files it names.
  std::string MakeSet(const std::string& name, const std::string& ibl,
                      const std::vector<std::pair<std::string, std::string>>& files = {}) const {
    // The set goes in the fixture's temporary folder, so it is removed with that folder when the
    // test ends.
    const fs::path folder = folder_ / name;
    test_files::WriteFile(folder / "set.ibl", ibl);
    // Each (name, content) pair becomes a file beside set.ibl, such as a card file that the
    // description names by a relative path.
    for (const auto& [file, content] : files) test_files::WriteFile(folder / file, content);
    // The folder is answered as a string so that it can go straight into the argument list of a
    // command.
    return folder.string();
  }
};

// Numbers too large to hold read as 0, so the scene built from them is finite; a scene that
// holds infinities all the same (the card scale is the option times LSmulti) is saved so that
// it loads back.
TEST_F(SceneCommands, HugeNumbersGiveScenesThatLoadBack) {
  const std::string huge =
      MakeSet("Huge",
              "[Header]\nName = Huge\nNorth = 1e999\nHeight = -1e999\n[Background]\n"
              "BGfile = bg.png\nBGu = 1e999\n[Sun]\nSUNcolor = 1e999,255,255\nSUNmulti = 1e999\n"
              "SUNu = 1e999\n[Light1]\nLIGHTname = Fill\nLIGHTmulti = 1e999\nLIGHTu = -1e999\n");
  // An infinity appears in the printed scene as an object with the key "float" (see `infinite`
  // below), so no "float" anywhere in the dump means every number is finite.
  const ordered_json finite = Scene({"apply", huge, "--out", Temp("huge.c4d")});
  EXPECT_EQ(finite.dump().find("\"float\""), std::string::npos) << finite.dump(2);
  // Clearing loads the saved scene first, so this checks that the file written from the huge
  // numbers reads back, leaving no objects.
  EXPECT_EQ(Scene({"clear", "--scene", Temp("huge.c4d")})["objects"].size(), 0u);

  // The softbox's scale is the option times its multiplier: at 40 it is 80 (see
  // LightsmithCardsFromSceneFiles), a factor of 2, so 1e308 times 2 overflows a double to infinity
  // on all three axes.
  const ordered_json scaled = Scene(
      {"apply", Set("Studio_Cards"), "--lightsmithScale", "1e308", "--out", Temp("scaled.c4d")});
  const ordered_json infinite = {{"float", "inf"}};
  // The fifth child, index 4, is the softbox's card group; when it is absent the lambda records a
  // failure and answers an empty value, so the comparison fails instead of indexing out of range.
  const auto softboxScale = [](const ordered_json& set) {
    if (set["children"].size() < 5) {
      ADD_FAILURE() << "no fifth child in " << set.dump();
      return ordered_json();
    }
    return ChildNamed(set["children"][4], "softbox")["scale"];
  };
  ASSERT_FALSE(scaled["objects"].empty());
  EXPECT_EQ(softboxScale(scaled["objects"][0]),
            ordered_json::array({infinite, infinite, infinite}));
  // Loaded back under a second apply, which hides the first set.
  const ordered_json loaded = Scene({"apply", Set("Harbour_Dawn"), "--scene", Temp("scaled.c4d")});
  ASSERT_GE(loaded["objects"].size(), 2u);
  // The infinities survive the save and the load unchanged.
  EXPECT_EQ(softboxScale(loaded["objects"][1]), softboxScale(scaled["objects"][0]));
}

// A save that the loader would refuse (a card nested as deep as a card file may go ends up
// deeper in the scene) fails with the reason and leaves the scene file as it was.
TEST_F(SceneCommands, ASaveThatWouldNotLoadBackKeepsTheOldScene) {
  std::string card = R"({"type": 5140})";
  // The first card plus 199 wrappers gives 200 levels in the card file; placed under the set's own
  // groups, the card ends up deeper than 200.
  for (int depth = 1; depth < 200; ++depth) card = R"({"type": 5140, "children": [)" + card + "]}";
  const std::string deep =
      MakeSet("Deep", "[Header]\nName = Deep\n[Lightsmith1]\nLSobjectfile = card.c4d\n",
              {{"card.c4d", R"({"lumivaneScene": 1, "objects": [)" + card + "]}"}});
  // A valid scene is saved first, so that its bytes can be compared after the refused save.
  ASSERT_EQ(RunHost({"apply", Set("Harbour_Dawn"), "--out", Temp("work.c4d")}).status, 0);
  const std::string before = test_files::ReadFile(Temp("work.c4d"));
  ASSERT_FALSE(before.empty());

  // The same file is both read and written, so a refused save must leave it untouched.
  const auto run = RunHost({"apply", deep, "--scene", Temp("work.c4d"), "--out", Temp("work.c4d")});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("objects nest deeper than 200 levels, more than a scene file holds; "
                         "not saved"),
            std::string::npos)
      << run.err;
  // Byte-for-byte equal: the old scene was kept as it was.
  EXPECT_EQ(test_files::ReadFile(Temp("work.c4d")), before);
  // Exactly two entries: a refused save leaves no extra file beside the scene.
  EXPECT_EQ(folder_.EntryCount(), 2u) << "Deep, work.c4d, no other";
}

TEST_F(SceneCommands, ApplyASetWithLights) {
  const ordered_json scene = Scene({"apply", Set("Glacier_Lights")});
  ASSERT_EQ(NamesOf(scene["objects"]), Names{"sIBL_Set"});
  const ordered_json& set = scene["objects"][0];
  EXPECT_EQ(NamesOf(set["children"]),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Glacier Lights", "Ridge beacon", "Hut window", "sIBL_Sun", "sIBL_RESky",
                   "sIBL_ENSky", "sIBL_BGSky"}));
  // The group's first rotation is (North − 0.25)·2π − π; for a North of 0.6 that is 0.7π − π =
  // −0.3π, about −0.942.
  EXPECT_NEAR(set["rotation"][0].get<double>(), (0.6 - 0.25) * 2 * M_PI - M_PI, 1e-12);
  const ordered_json& bg = ChildNamed(set, "sIBL_BGSky");
  ASSERT_GE(bg["tags"].size(), 2u);
  EXPECT_EQ(bg["tags"][0]["type"], 5637);
  EXPECT_EQ(bg["tags"][1]["material"], "sIBL_BGSky");
  // The three sky materials come in the order reflection, environment, background, so index 2 is
  // the background's material.
  ASSERT_EQ(NamesOf(scene["materials"]), (Names{"sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  const ordered_json& bgMaterial = scene["materials"][2];
  EXPECT_EQ(bgMaterial["entries"]["8000"], 0);
  ASSERT_FALSE(bgMaterial["shaders"].empty());
  // Entry 1000 of the background shader holds the image path, so the set's background file name
  // must appear in it.
  EXPECT_NE(
      bgMaterial["shaders"][0]["entries"]["1000"].get<std::string>().find("Glacier_Lights_bg.png"),
      std::string::npos);
  ASSERT_FALSE(scene["renderSettings"]["videoPosts"].empty());
  EXPECT_EQ(scene["renderSettings"]["videoPosts"][0]["type"], 1021096);
  EXPECT_EQ(scene["renderSettings"]["videoPosts"][0]["enabled"], true);
}

// A scene saved under a name that is no UTF-8 gets exactly that name, and the image paths of
// a set in such a folder keep their bytes in the scene file.
TEST_F(SceneCommands, OddNamesSaveAsTheyAre) {
  // The folder name starts with the byte 0xFF, which is not valid UTF-8.
  const fs::path set = folder_ / "\xff set";
  fs::copy(Set("Glacier_Lights"), set, fs::copy_options::recursive);
  const std::string out = Temp("scene_\xff.c4d");
  const ordered_json shown = Scene({"apply", set.string(), "--out", out});
  ASSERT_TRUE(fs::is_regular_file(out));
  // Only the set and the scene: the scene was not saved under some other, converted name.
  EXPECT_EQ(folder_.EntryCount(), 2u);  // the set and the scene
  // In the printed scene a byte that is not UTF-8 is shown as \xFF, so the shown path begins with
  // that escaped form of the set's folder.
  const std::string prefix = (folder_ / "\\xFF set/").string();
  ASSERT_EQ(shown["materials"].size(), 3u);
  ASSERT_FALSE(shown["materials"][2]["shaders"].empty());
  const std::string bgFile = shown["materials"][2]["shaders"][0]["entries"]["1000"];
  EXPECT_EQ(bgFile.rfind(prefix, 0), 0u) << bgFile;

  const ordered_json saved = ordered_json::parse(test_files::ReadFile(out));
  ASSERT_EQ(saved["materials"].size(), 3u);
  ASSERT_FALSE(saved["materials"][2]["shaders"].empty());
  // In the saved file entry 1000 is an object whose "path" holds the string, in the same escaped
  // form as the print.
  const std::string stored = saved["materials"][2]["shaders"][0]["entries"]["1000"]["path"];
  EXPECT_EQ(stored, bgFile);
  // Turning the stored string back into a host file name restores the raw bytes, which must equal
  // the real path of the image in the copied set.
  EXPECT_EQ(host::HostFilename(host::String::FromUtf8(stored)).GetBytes(),
            (set / fs::path(bgFile).filename()).string());
  // Clearing loads the file, so this checks that a scene under a name that is not UTF-8 reads
  // back.
  EXPECT_EQ(RunHost({"clear", "--scene", out}).status, 0);
}

TEST_F(SceneCommands, ALightNamedSunBecomesTheSun) {
  const Names head{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Dune Noon"};
  // Dune_Noon has a light named "Sun"; --no-bgSky and --no-refSky leave out the background and
  // reflection sky objects, so only the environment sky remains.
  const ordered_json promoted = Scene({"apply", Set("Dune_Noon"), "--no-bgSky", "--no-refSky"});
  Names expected = head;
  // Promoted, the "Sun" light no longer appears under its own name: the group holds "Sky fill",
  // then sIBL_Sun.
  expected.insert(expected.end(), {"Sky fill", "sIBL_Sun", "sIBL_ENSky"});
  ASSERT_FALSE(promoted["objects"].empty());
  EXPECT_EQ(NamesOf(promoted["objects"][0]["children"]), expected);
  const ordered_json& sun = ChildNamed(promoted["objects"][0], "sIBL_Sun");
  EXPECT_EQ(sun["params"]["90002"], 3);
  EXPECT_EQ(sun["params"]["90001"], 2.5);
  // North 0.75 leaves the group as it is.
  EXPECT_EQ(promoted["objects"][0]["rotation"], ordered_json::array({0.0, 0.0, 0.0}));

  // With --no-sunFromLight the light keeps its name and comes before "Sky fill", and no sIBL_Sun
  // is made.
  const ordered_json kept = Scene({"apply", Set("Dune_Noon"), "--no-sunFromLight", "--no-bgSky",
                                   "--no-refSky", "--lightKind", "omni"});
  expected = head;
  expected.insert(expected.end(), {"Sun", "Sky fill", "sIBL_ENSky"});
  ASSERT_FALSE(kept["objects"].empty());
  EXPECT_EQ(NamesOf(kept["objects"][0]["children"]), expected);
  EXPECT_EQ(ChildNamed(kept["objects"][0], "Sun")["params"]["90002"], 0);
}

TEST_F(SceneCommands, LightsmithCardsFromSceneFiles) {
  // With a scale of 40 the cards come out at 80 and 60, so their multipliers are 2 and 1.5.
  const ordered_json scene = Scene({"apply", Set("Studio_Cards"), "--lightsmithScale", "40"});
  ASSERT_FALSE(scene["objects"].empty());
  const ordered_json& set = scene["objects"][0];
  // Each card gets a "Lightsmith objects" group: index 3 holds the strip and index 4 the softbox,
  // after the two note objects and the set's name.
  ASSERT_EQ(NamesOf(set["children"]),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Studio Cards", "Lightsmith objects", "Lightsmith objects"}));
  const ordered_json& strip = set["children"][3];
  const ordered_json& softbox = set["children"][4];
  ASSERT_EQ(NamesOf(strip["children"]), (Names{"strip_frame", "strip"}));
  ASSERT_EQ(NamesOf(softbox["children"]), (Names{"softbox_frame", "softbox"}));
  EXPECT_EQ(softbox["children"][1]["scale"], ordered_json::array({80.0, 80.0, 80.0}));
  EXPECT_EQ(strip["children"][1]["scale"], ordered_json::array({60.0, 60.0, 60.0}));
  // The card keeps the children it has in its card file.
  EXPECT_EQ(NamesOf(softbox["children"][1]["children"]), Names{"Softbox mount"});
  // Each card brings a frame and an illumination material, strip first, before the three sky
  // materials.
  ASSERT_EQ(NamesOf(scene["materials"]),
            (Names{"sIBL LS frame", "sIBL LS illum.", "sIBL LS frame", "sIBL LS illum.",
                   "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  EXPECT_EQ(scene["materials"][3]["entries"]["8007"], 1);  // the softbox's mask shader
  EXPECT_EQ(set["rotation"], ordered_json::array({0.0, 0.0, 0.0}));
}

// A set whose card file has gone is built without that card object, and the console tells
// the person which one and why; the rest of the set is there.
TEST_F(SceneCommands, ACardFileThatIsGoneIsToldAndTheRestIsBuilt) {
  const fs::path set = folder_ / "Cards";
  fs::copy(Set("Studio_Cards"), set, fs::copy_options::recursive);
  // Only the strip's card file is removed; its frame comes from elsewhere and is still built.
  fs::remove(set / "cards" / "strip.c4d");
  const auto run = RunHost({"apply", set.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Lumivane: no card object of Lightsmith \"Strip\": scene file \"" +
                         (set / "cards" / "strip.c4d").string() + "\": no such file.\n"),
            std::string::npos)
      << run.err;
  // The search for a second "Lumivane:" starts one past the first; npos means only one such line
  // was written.
  EXPECT_EQ(run.err.find("Lumivane:", run.err.find("Lumivane:") + 1), std::string::npos)
      << "one line only: " << run.err;
  const ordered_json scene = ordered_json::parse(run.out);
  ASSERT_FALSE(scene["objects"].empty());
  const ordered_json& groups = scene["objects"][0]["children"];
  // The set keeps all five children: the strip's group is there, holding only its frame.
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(NamesOf(groups[3]["children"]), Names{"strip_frame"});
  EXPECT_EQ(NamesOf(groups[4]["children"]), (Names{"softbox_frame", "softbox"}));
}

TEST_F(SceneCommands, ApplyAgainThenClear) {
  // A user's scene with a light of its own.
  test_files::WriteFile(
      Temp("user.c4d"),
      R"({"lumivaneScene": 1, "objects": [{"type": 5102, "name": "Key light"}]})");
  // one.c4d holds the user's key light and the Harbour_Dawn set.
  ASSERT_EQ(
      RunHost({"apply", Set("Harbour_Dawn"), "--scene", Temp("user.c4d"), "--out", Temp("one.c4d")})
          .status,
      0);
  // A second apply keeps the earlier set but hides it, and turns off the user's light.
  const ordered_json hidden =
      Scene({"apply", Set("Glacier_Lights"), "--scene", Temp("one.c4d"), "--out", Temp("two.c4d")});
  // The new set goes first, then the earlier one, then the user's objects.
  ASSERT_EQ(NamesOf(hidden["objects"]), (Names{"sIBL_Set", "sIBL_Set", "Key light"}));
  EXPECT_EQ(hidden["objects"][0]["editorVisibility"], 2);
  EXPECT_EQ(hidden["objects"][1]["editorVisibility"], 1);
  EXPECT_EQ(hidden["objects"][1]["renderVisibility"], 1);
  EXPECT_EQ(hidden["objects"][2]["enabled"], false);
  // Three materials per set, two sets.
  EXPECT_EQ(hidden["materials"].size(), 6u);

  // --deleteEarlier drops the earlier set together with its materials, leaving only the new set's
  // three; the user's light stays.
  const ordered_json replaced =
      Scene({"apply", Set("Glacier_Lights"), "--scene", Temp("one.c4d"), "--deleteEarlier"});
  EXPECT_EQ(NamesOf(replaced["objects"]), (Names{"sIBL_Set", "Key light"}));
  EXPECT_EQ(replaced["materials"].size(), 3u);

  // Clearing removes every set and every material, and keeps the user's objects.
  const ordered_json cleared = Scene({"clear", "--scene", Temp("two.c4d"), "--out", Temp("3.c4d")});
  EXPECT_EQ(NamesOf(cleared["objects"]), Names{"Key light"});
  EXPECT_TRUE(cleared["materials"].empty());
  // Clearing a scene that holds no set changes nothing.
  EXPECT_EQ(Scene({"clear", "--scene", Temp("3.c4d")}), cleared);
}

TEST_F(SceneCommands, OptionsReachTheApply) {
  const ordered_json scene = Scene({"apply", Set("Harbour_Dawn"), "--useSpheres", "--sphereRadius",
                                    "200", "--bgPreviewSize", "256", "--no-useGI",
                                    "--no-rotateToNorth", "--no-createLights", "--no-createSun"});
  ASSERT_FALSE(scene["objects"].empty());
  const ordered_json& set = scene["objects"][0];
  // --no-rotateToNorth leaves the group unrotated, and --no-createLights and --no-createSun drop
  // the lamp and the sun from the children.
  EXPECT_EQ(set["rotation"], ordered_json::array({0.0, 0.0, 0.0}));
  ASSERT_EQ(NamesOf(set["children"]),
            (Names{"Important! Do not rename any of these objects!!", "Using C4D standard renderer",
                   "Harbour Dawn", "sIBL_RESky", "sIBL_ENSky", "sIBL_BGSky"}));
  // With --useSpheres the background sky, at index 5, gets type 5160, and its parameter 1110
  // carries the 200 given by --sphereRadius.
  EXPECT_EQ(set["children"][5]["type"], 5160);
  EXPECT_EQ(set["children"][5]["params"]["1110"], 200.0);
  ASSERT_GE(scene["materials"].size(), 3u);
  EXPECT_EQ(scene["materials"][2]["params"]["500"], 8);
  // With --no-useGI no video post is added; ApplyASetWithLights shows one when GI is on.
  EXPECT_TRUE(scene["renderSettings"]["videoPosts"].empty());
}

TEST_F(SceneCommands, TreeForPeople) {
  const auto run = RunHost({"apply", Set("Harbour_Dawn")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Without --json the scene is printed as an indented tree; rfind(…, 0) == 0 checks that the
  // output starts with that text.
  EXPECT_EQ(run.out.rfind("objects:\n  [null 5140] \"sIBL_Set\"\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("    [light 5102] \"Harbour lamp\"\n"), std::string::npos);
  EXPECT_NE(run.out.find("materials:\n  [standard material 5703] \"sIBL_RESky\"\n"),
            std::string::npos);
}

TEST_F(SceneCommands, BadInputIsAnErrorAndWritesNothing) {
  // A file that exists but is not JSON, read as a scene in the cases below.
  test_files::WriteFile(Temp("junk.c4d"), "junk");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 is for a command line that is wrong in itself, and 1 for a file or folder that is
  // missing or cannot be read.
  const Case cases[] = {
      {{"apply", Set("Harbour_Dawn"), "--no-such-option"}, 2, "--no-such-option"},
      {{"apply", Set("Harbour_Dawn"), "--lightKind", "lasers"}, 2, "lightKind"},
      {{"apply", Set("Harbour_Dawn"), "--sphereRadius", "nan"}, 2, "sphereRadius"},
      {{"apply", Set("Harbour_Dawn"), "--lightsmithScale", "-1"}, 2, "lightsmithScale"},
      {{"apply", Set("Harbour_Dawn"), "--scene", Temp("missing.c4d"), "--out", Temp("o.c4d")},
       1,
       "no such file"},
      {{"apply", Set("Harbour_Dawn"), "--scene", Temp("junk.c4d"), "--out", Temp("o.c4d")},
       1,
       "not JSON"},
      {{"apply", Temp("no-set"), "--out", Temp("o.c4d")}, 1, "no such set folder"},
      {{"clear"}, 2, "--scene"},
      {{"apply", Set("Harbour_Dawn"), "--out", ""}, 2, "--out: an empty file name"},
      {{"apply", Set("Harbour_Dawn"), "--scene", "", "--out", Temp("o.c4d")},
       2,
       "--scene: an empty file name"},
      {{"clear", "--scene", "", "--out", Temp("o.c4d")}, 2, "--scene: an empty file name"},
      {{"clear", "--scene", Temp("junk.c4d"), "--out", ""}, 2, "--out: an empty file name"},
      {{"clear", "--scene", Temp("junk.c4d"), "--out", Temp("o.c4d")}, 1, "not JSON"},
  };
  for (const Case& c : cases) {
    const auto run = RunHost(c.args);
    // The last argument is printed with a failure to tell the cases apart.
    EXPECT_EQ(run.status, c.status) << c.args.back() << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // All the cases share one output name, so a single case that wrote o.c4d would make this fail
    // for that case and for every case after it.
    EXPECT_FALSE(fs::exists(Temp("o.c4d")));
  }
}

}  // namespace
