// headless-host session: scripts that play a person using the plug-in, which the program loads
// from the build's plug-in folder, and what each must show.
#include <sys/stat.h>

#include <gtest/gtest.h>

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
using test_files::ReadFile;
using test_files::WriteFile;

// The message boxes of a session in which one store of the preferences was refused.
const Json kRefusedStoreBoxes =
    Json::array({{{"text", "Lumivane: failed to save preferences correctly."},
                  {"kind", "ok"},
                  {"answer", "ok"}}});

// "modal" and "menu 6003" lines that add `folder` as the collection `name`.
std::string AddCollection(const std::string& name, const fs::path& folder) {
  // The modal line fills in the name (10089) and the folder (10090) of the next dialog and presses
  // its button 1; menu 6003 then opens the add-collection dialog, which takes those answers.
  // Quoted keeps a name or path with spaces or quotes as one word.
  return "modal " + Quoted("10089=" + name) + " " + Quoted("10090=" + folder.string()) +
         " press 1\nmenu 6003\n";
}

class Session : public ::testing::Test {
 protected:
  /// Plays `body` with the preferences in the test's folder; the JSON prints are in prints_.
  e2e::Run Play(const std::string& body) {
    const fs::path script = folder_ / "test.session";
    WriteFile(script, "prefs " + Quoted(PrefsFile().string()) + "\n" + body);
    e2e::Run run = e2e::RunHost({"session", script.string()});
    // Cleared on each Play, so Print sees only the latest run's output.
    prints_.clear();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // Only lines that begin with '{' are JSON prints; readable prints and other output are
      // skipped.
      if (!line.empty() && line[0] == '{') prints_.push_back(Json::parse(line));
    }
    return run;
  }
  /// The `n`th JSON print of `what`.
  const Json& Print(const std::string& what, size_t n = 0) const {
    for (const Json& print : prints_) {
      // The post-decrement counts matches down: for n = 1 the first match turns n into 0 without
      // returning, and the second match returns.
      if (print["print"] == what && n-- == 0) return print;
    }
    // A static value, so the answered reference stays valid after a miss.
    static const Json kNone;
    ADD_FAILURE() << "no print " << what;
    return kNone;
  }
  fs::path PrefsFile() const { return folder_ / "prefs.json"; }
  const fs::path& folder() const { return folder_.path(); }

  /// Names of the top-level objects of a scene print.
  static std::vector<std::string> TopObjects(const Json& scene) {
    std::vector<std::string> names;
    for (const Json& object : scene["objects"]) names.push_back(object["name"]);
    return names;
  }

 private:
  test_files::TempFolder folder_{"lumivane-session"};
  std::vector<Json> prints_;
};

TEST_F(Session, WordsAreSplitAsAShellSplitsThem) {
  // The script mixes comment lines, blank lines, trailing comments, double quotes, single quotes
  // and backslash escapes, which are split as a shell splits words.
  const std::string body =
      "# a comment line, then a blank one\n"
      "\n"
      "start   # a comment after a command\n"
      "run\n"
      "modal 10089=\"Night skies\" '10090=" +
      kDemoCollection.string() +
      "' press 1\n"
      "menu 6003\n" +
      "modal 10089=Dusk\\ \\\"sets\\\" \"10090=" + kDemoCollection.string() + "\" press 1\n" +
      "menu 6003\n" + AddCollection("Nuit étoilée", kDemoCollection) + "print window --json\n";
  const e2e::Run run = Play(body);
  ASSERT_EQ(run.status, 0) << run.err;
  // "Night skies" comes from double quotes, `Dusk "sets"` from backslash escapes, and the accented
  // name from Quoted; all three reach the host whole.
  EXPECT_EQ(Print("window")["collections"], Json({"Night skies", "Dusk \"sets\"", "Nuit étoilée"}));
  // The collection added last is selected: the third has index 2.
  EXPECT_EQ(Print("window")["selectedCollection"], 2);
}

TEST_F(Session, MistakesStopTheScriptWithTheLineAndWhy) {
  struct Case {
    const char* body;
    int status;
    const char* error;
  };
  const Case cases[] = {
      // Wrong commands and arguments: nothing runs, whatever line they stand on.
      {"start\nrun\nprint window --json\nfrobnicate 1\n", 2, ":5: unknown command \"frobnicate\""},
      {"row first\n", 2, ":2: row takes one row number from 0"},
      {"set 10053\n", 2, ":2: set takes an id and a value"},
      {"print window --yaml\n", 2, ":2: print takes only --json"},
      {"fault sometimes\n", 2, ":2: fault there is no fault \"sometimes\""},
      {"modal 10089=Name\n", 2, ":2: modal must end with press ID"},
      {"answer maybe\n", 2, ":2: answer expected yes|no|ok"},
      {"set 10053 'keywords\n", 2, ":2: a single quote is not closed"},
      {"set 10053 \"\xff\"\n", 2, ":2: the line is not UTF-8 text"},
      // Lines that cannot be carried out: the lines before them did their work.
      {"start\nrun\nprint window --json\nmenu 9999\n", 1, ":5: the menu has no entry 9999"},
      {"run\n", 1, ":2: the plug-in is not loaded"},
      {"start\nstart\n", 1, ":3: the plug-in is loaded already"},
      {"start\nos windows\n", 1, ":3: can be set only while the plug-in is not loaded"},
      {"start\nrun\nset 10066 /opt/sibl-edit\n", 1, ":4: gadget 10066 is disabled"},
      {"start\nrun\nset 10070 wide\n", 1, ":4: gadget 10070 takes a number, not wide"},
      {"start\nrun\nthumb 0\n", 1, ":4: there is no gadget 5000"},
      {"start\nclose\n", 1, ":3: no window is open"},
      {"plugin-folder /nonexistent\nstart\n", 1, ":3: cannot load the plug-in: no plug-in library"},
      {"document load /nonexistent/scene.c4d\n", 1, ":2: "},
      {"start\nundo\n", 1, ":3: there is nothing to undo"},
  };
  // Status 2 means the script was checked and refused before any line ran; status 1 means the
  // lines before the failing one did run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const e2e::Run run = Play(c.body);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    const bool printedWindow = std::string(c.body).find("print window") != std::string::npos;
    // Output is expected only where a print window line ran before a failure of status 1; a
    // refused script (status 2) prints nothing.
    EXPECT_EQ(!run.out.empty(), printedWindow && c.status == 1) << run.out;
  }
}

TEST_F(Session, AScriptThatCannotBeReadIsAFileProblem) {
  // No Play here: a script path that cannot be read fails with status 1, before any line is
  // checked.
  e2e::Run run = e2e::RunHost({"session", "/nonexistent/test.session"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read the script"), std::string::npos);
}

TEST_F(Session, TheFirstStartFindsNothingStored) {
  const e2e::Run run = Play(
      "start\nrun\nprint window --json\nprint prefs --json\nprint console --json\n"
      "print window\nquit\nprint window\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json& window = Print("window");
  EXPECT_EQ(window["open"], true);
  EXPECT_EQ(window["title"], "Lumivane for Cinema 4D, version 2.0");
  EXPECT_EQ(window["collections"], Json::array());
  EXPECT_EQ(window["selectedCollection"], -1);
  EXPECT_EQ(window["rows"], Json::array());
  EXPECT_EQ(window["currentPreset"], -1);
  EXPECT_EQ(window["filterOn"], false);
  EXPECT_EQ(window["page"], 10004);
  EXPECT_EQ(window["gadgets"]["10070"]["value"], 50.0);     // Lightsmith scale
  EXPECT_EQ(window["gadgets"]["10066"]["enabled"], false);  // sIBL-Edit: not on this host
  EXPECT_EQ(Print("prefs")["stored"], false);
  EXPECT_EQ(Print("prefs")["keys"], Json::object());
  // The console holds the load message between two single-space lines.
  EXPECT_EQ(Print("console")["lines"], Json({" ", "Lumivane successfully loaded.", " "}));
  // The readable print, once: quit ends the script.
  EXPECT_NE(run.out.find("window \"Lumivane for Cinema 4D, version 2.0\" open"), std::string::npos);
  // quit ends the script, so the second "print window" never runs and no "closed" window is
  // printed.
  EXPECT_EQ(run.out.find("closed"), std::string::npos);
  // Closing at quit stored the (empty) collection list.
  const Json stored = Json::parse(ReadFile(PrefsFile()));
  // Key 1207 holds 0 here and 1 once a collection has been added (see the next test): the count of
  // collections.
  EXPECT_EQ(stored["plugins"]["1025128"]["1207"], Json({{"int", 0}}));
}

TEST_F(Session, ACollectionAndTheStoredOptionsComeBackAfterARestart) {
  const e2e::Run run =
      Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) +
           // Deleting earlier sets is never stored, spheres only by a full save.
           "set 10039 on\nset 10068 on\nclose\nrun\nprint window --json\n"
           "set 10068 on\nset 10069 250\nmenu 6007\nprint prefs --json\n"
           "restart\nrun\nprint window --json\nprint prefs --json\nprint console --json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The first window print comes after close and run, with no restart in between.
  const Json& reopened = Print("window", 0);
  EXPECT_EQ(reopened["collections"], Json({"Demo"}));
  EXPECT_EQ(reopened["rows"],
            Json({"Dune Noon", "Glacier Lights", "Harbour Dawn", "Studio Cards"}));
  EXPECT_EQ(reopened["currentPreset"], 0);
  EXPECT_EQ(reopened["gadgets"]["10039"]["value"], true);   // kept in the dialog object
  // 10068 was set on before the close but reads false here: it was read from the store again, and
  // had not been stored.
  EXPECT_EQ(reopened["gadgets"]["10068"]["value"], false);  // read from the store again

  // The keys stored by the full save, menu 6007, after 10068 and 10069 were set.
  const Json& saved = Print("prefs", 0)["keys"];
  EXPECT_EQ(saved["1207"], Json({{"type", "int"}, {"value", 1}}));
  EXPECT_EQ(saved["1250"], Json({{"type", "path"}, {"value", kDemoCollection.string()}}));
  EXPECT_EQ(saved["1251"], Json({{"type", "string"}, {"value", "Demo"}}));
  EXPECT_EQ(saved["1210"], Json({{"type", "bool"}, {"value", true}}));
  EXPECT_EQ(saved["1215"], Json({{"type", "float"}, {"value", 250.0}}));
  EXPECT_EQ(saved["1225"], Json({{"type", "int"}, {"value", 7000}}));

  const Json& restarted = Print("window", 1);
  EXPECT_EQ(restarted["collections"], Json({"Demo"}));
  EXPECT_EQ(restarted["rows"].size(), 4u);
  // 10039 was on before the restart but was never stored, so a new start shows its default.
  EXPECT_EQ(restarted["gadgets"]["10039"]["value"], false);  // a new start: its default
  EXPECT_EQ(restarted["gadgets"]["10068"]["value"], true);
  EXPECT_EQ(restarted["gadgets"]["10069"]["value"], 250.0);
  // The store read back from its file is the one written before the restart, merged with the
  // collections at the close.
  EXPECT_EQ(Print("prefs", 1)["keys"]["1210"], saved["1210"]);
  EXPECT_EQ(Print("prefs", 1)["file"], PrefsFile().string());
  EXPECT_EQ(Print("console")["lines"], Json({" ", "Lumivane successfully loaded.", " ", " ",
                                             "Lumivane successfully loaded.", " "}));
}

TEST_F(Session, FilterChangeTheCollectionAndSwitchTheFilterOff) {
  const fs::path mine = folder() / "Mine";
  WriteFile(mine / "Evening" / "evening.ibl",
            "[Header]\nName = \"Evening\"\nComment = \"warm evening light\"\n");
  WriteFile(mine / "Morning" / "morning.ibl",
            "[Header]\nName = \"Morning\"\nComment = \"cold morning light\"\n");
  // Set 10005 to 0 selects the first collection, Demo, and press 10058 switches the filter on.
  const e2e::Run run =
      Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) + AddCollection("Mine", mine) +
           "set 10005 0\nset 10053 warm\npress 10058\nprint window --json\n"
           "set 10005 1\nprint window --json\n"
           "press 10059\nprint window --json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json& filtered = Print("window", 0);
  EXPECT_EQ(filtered["selectedCollection"], 0);
  // Of the four demo sets only these two hold "warm".
  EXPECT_EQ(filtered["rows"], Json({"Glacier Lights", "Harbour Dawn"}));
  EXPECT_EQ(filtered["filterOn"], true);
  EXPECT_EQ(filtered["gadgets"]["10059"]["enabled"], true);
  const Json& changed = Print("window", 1);
  // Choosing the second collection with the filter still on filters Mine: only Evening's comment
  // holds "warm".
  EXPECT_EQ(changed["selectedCollection"], 1);
  EXPECT_EQ(changed["gadgets"]["10061"]["value"], 1);  // the other combo box follows
  EXPECT_EQ(changed["rows"], Json({"Evening"}));
  EXPECT_EQ(changed["filterOn"], true);
  // Press 10059 switches the filter off, so both sets of Mine are listed, and the status line
  // loses its filter note.
  const Json& unfiltered = Print("window", 2);
  EXPECT_EQ(unfiltered["rows"], Json({"Evening", "Morning"}));
  EXPECT_EQ(unfiltered["filterOn"], false);
  EXPECT_EQ(unfiltered["status"], "2 preset(s) loaded");
}

TEST_F(Session, ApplyOnBothRoadsAndUndo) {
  // thumb 1 picks the second row, Glacier Lights, and menu 6012 applies it; the same set is
  // applied again after set 10040 1.
  const e2e::Run run =
      Play("redshift on\nstart\nrun\n" + AddCollection("Demo", kDemoCollection) +
           "thumb 1\nmenu 6012\nprint window --json\nprint scene --json\nundo\nprint scene --json\n"
           "run\nset 10040 1\nthumb 1\nmenu 6012\nprint scene --json\nundo\nprint scene --json\n"
           "save " +
           Quoted((folder() / "after undo.c4d").string()) + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Print("window")["open"], false);  // applying closes the manager
  const Json& standard = Print("scene", 0);
  ASSERT_EQ(TopObjects(standard), std::vector<std::string>{"sIBL_Set"});
  EXPECT_NE(standard["objects"][0].dump().find("\"Glacier Lights\""), std::string::npos);
  EXPECT_EQ(Print("scene", 1)["objects"], Json::array());
  EXPECT_EQ(Print("scene", 1)["materials"], Json::array());

  const Json& redshift = Print("scene", 2);
  ASSERT_EQ(TopObjects(redshift), std::vector<std::string>{"sIBL_Set"});
  bool domeLights = false;
  for (const Json& child : redshift["objects"][0]["children"]) {
    // The result is taken from the child named sIBL_ENSky; if there were several, the last one
    // would decide.
    if (child["name"] == "sIBL_ENSky") domeLights = child["type"] == 1036751;
  }
  EXPECT_TRUE(domeLights) << redshift.dump();
  EXPECT_EQ(Print("scene", 3)["objects"], Json::array());
  // A save after the undo still writes its file.
  EXPECT_TRUE(fs::exists(folder() / "after undo.c4d"));
}

TEST_F(Session, ClearingAsksFirstAndNoKeepsEverything) {
  // menu 6012 applies the current preset and closes the manager, and run opens it again; each
  // answer line is taken by the next question, so "no" meets the clear of menu 6013 and "yes" the
  // clear of press 10029.
  const e2e::Run run =
      Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) +
           "menu 6012\nrun\nanswer no\nmenu 6013\nprint window --json\nprint scene --json\n"
           "answer yes\npress 10029\nprint window --json\nprint scene --json\n"
           "print messages --json\nprint messages\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Print("window", 0)["open"], true);
  // After answering no, the window stays open and the set stays in the scene.
  EXPECT_EQ(TopObjects(Print("scene", 0)), std::vector<std::string>{"sIBL_Set"});
  EXPECT_EQ(Print("window", 1)["open"], false);
  EXPECT_EQ(TopObjects(Print("scene", 1)), std::vector<std::string>{});
  const Json& boxes = Print("messages")["boxes"];
  // Both questions are kept in order, each with the answer it got.
  ASSERT_EQ(boxes.size(), 2u);
  const std::string question =
      "This will clear any sIBL preset(s) from the scene for the currently selected render "
      "engine. This option cannot be undone. \n\nAre you sure you want to proceed?";
  EXPECT_EQ(boxes[0], Json({{"text", question}, {"kind", "yesno"}, {"answer", "no"}}));
  EXPECT_EQ(boxes[1]["answer"], "yes");
  // The readable messages print shows the box's kind in brackets before its text.
  EXPECT_NE(run.out.find("[yesno] \"This will clear"), std::string::npos);
}

TEST_F(Session, TheAboutBoxThePreviewAndTheHelpDocument) {
  // menu 6030 opens the About box, press 10013 the preview of the current set, and menu 6020 the
  // help document.
  const e2e::Run run = Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) +
                            "menu 6030\npress 10013\nmenu 6020\nprint dialogs --json\n"
                            "print launches --json\nprint window --json\nprint dialogs\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json& dialogs = Print("dialogs")["dialogs"];
  ASSERT_EQ(dialogs.size(), 3u);  // the add-collection dialog came first
  EXPECT_EQ(dialogs[0]["title"], "Add an sIBL collection");
  EXPECT_EQ(dialogs[1]["title"], "About Lumivane");
  EXPECT_NE(dialogs[1].dump().find("Current version: 2.0"), std::string::npos) << dialogs[1].dump();
  // The current preset is row 0, Dune Noon, so its preview is the one shown.
  EXPECT_EQ(dialogs[2]["title"], "Preview of Dune Noon");
  EXPECT_NE(dialogs[2].dump().find("Dune_Noon_preview.png"), std::string::npos);
  const Json& launches = Print("launches");
  // The help document is opened as a file; no program is started for it.
  EXPECT_EQ(launches["programs"], Json::array());
  ASSERT_EQ(launches["opened"].size(), 1u);
  EXPECT_EQ(fs::path(launches["opened"][0].get<std::string>()).filename(), "LumiVane.pdf");
  EXPECT_EQ(Print("window")["open"], true);
  EXPECT_NE(run.out.find("window \"About Lumivane\""), std::string::npos);
}

TEST_F(Session, EditWithSiblEditOnAWindowsHost) {
  // A stand-in for sIBL-Edit that writes down the one argument it got.
  const fs::path editor = folder() / "sIBL Edit";
  // The shell script writes its argument count, a '|' and its first argument.
  WriteFile(editor / "sibledit.exe",
            "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/argument.txt\"\n");
  // owner_all includes execute, so the script can be started.
  fs::permissions(editor / "sibledit.exe", fs::perms::owner_all);
  const fs::path collection = folder() / "odd sets";
  // The name holds quotes, a semicolon, a $(…) and an &, which a shell would split or expand.
  const std::string setName = "It's \"odd\"; $(set) & more";
  WriteFile(collection / setName / "odd.ibl", "[Header]\nName = \"Odd\"\n");
  // os windows must come before start; it can only be set while the plug-in is not loaded.
  const e2e::Run run = Play("os windows\nstart\nrun\nset 10066 " + Quoted(editor.string()) + "\n" +
                            AddCollection("Odd", collection) +
                            "menu 6014\nprint launches --json\nprint window --json\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path ibl = collection / setName / "odd.ibl";
  EXPECT_EQ(Print("launches")["programs"],
            Json::array({{{"program", (editor / "sibledit.exe").string()},
                          {"argument", ibl.string()},
                          {"started", true}}}));
  // "1|" followed by the full path shows that the editor got exactly one argument, with the set's
  // path unchanged.
  EXPECT_EQ(ReadFile(editor / "argument.txt"), "1|" + ibl.string());
  const Json& menus = Print("window")["menus"];
  ASSERT_FALSE(menus.empty());
  const Json& file = menus[0]["entries"];
  ASSERT_GE(file.size(), 3u);
  // The third entry of the first menu is the 6014 entry that started the editor.
  EXPECT_EQ(file[2], Json({6014, "Edit with sIBL-Edit"}));
}

TEST_F(Session, ACorruptPreferencesFileIsKeptAsideAndTheManagerStartsEmpty) {
  // The preferences file is cut off in the middle of its JSON.
  WriteFile(PrefsFile(), "{\"format\": \"headless-host preferences\", \"plugins\": [");
  const e2e::Run run =
      Play("start\nrun\nprint window --json\nprint console --json\nprint prefs --json\n" +
           AddCollection("Demo", kDemoCollection) + "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Print("window")["collections"], Json::array());
  EXPECT_EQ(Print("prefs")["stored"], false);
  const Json& lines = Print("console")["lines"];
  // Four lines: a host note about the preferences, then the usual three.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].get<std::string>().find("[host] Preferences: "), std::string::npos);
  // The unreadable file is moved aside under a new name, with its bytes unchanged.
  EXPECT_EQ(ReadFile(folder() / "prefs.json.unreadable"),
            "{\"format\": \"headless-host preferences\", \"plugins\": [");
  // quit then wrote a fresh, readable store holding the collection added in this run.
  const Json stored = Json::parse(ReadFile(PrefsFile()));
  EXPECT_EQ(stored["plugins"]["1025128"]["1251"], Json({{"string", "Demo"}}));
}

TEST_F(Session, FaultsReachThePlugIn) {
  for (const char* fault : {"register", "memory-block"}) {
    SCOPED_TRACE(fault);
    const e2e::Run run =
        Play(std::string("fault ") + fault + "\nstart\nprint console --json\nrun\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Print("console")["lines"], Json({" ", "Failed to register Lumivane", " "}));
    EXPECT_NE(run.err.find(":5: no command 1025128 is registered"), std::string::npos) << run.err;
  }
  const e2e::Run refused =
      Play("start\nrun\nfault prefs-store\nmenu 6007\nprint messages --json\nprint prefs --json\n");
  ASSERT_EQ(refused.status, 0) << refused.err;
  EXPECT_EQ(Print("messages")["boxes"], kRefusedStoreBoxes);
  EXPECT_EQ(Print("prefs")["stored"], false);
}

// A refused store at closing is told, and what the person added stays while the host runs,
// until a store takes it for good.
TEST_F(Session, ARefusedStoreAtClosingIsToldAndTheAddedCollectionsStay) {
  // The same folder is added twice, under two names, and both are listed.
  const e2e::Run run = Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) +
                            AddCollection("Again", kDemoCollection) +
                            "fault prefs-store\nclose\nrun\nprint window --json\n"
                            "print messages --json\nprint prefs --json\nclose\n"
                            "restart\nrun\nprint window --json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json& reopened = Print("window", 0);
  EXPECT_EQ(reopened["collections"], Json({"Demo", "Again"}));
  EXPECT_EQ(reopened["selectedCollection"], 0);
  EXPECT_EQ(reopened["rows"].size(), 4u);
  EXPECT_EQ(Print("messages")["boxes"], kRefusedStoreBoxes);
  // The refused store changed nothing in the store.
  EXPECT_EQ(Print("prefs")["stored"], false) << "the refused store changed nothing";
  // Only the first store was refused: the second close stored both collections, and they come back
  // after the restart.
  EXPECT_EQ(Print("window", 1)["collections"], Json({"Demo", "Again"}));
}

// A set whose description file could not be read while its collection loaded stays listed; it
// is named and not applied, and the other sets still are.
TEST_F(Session, ASetWhoseDescriptionCouldNotBeReadIsNamedAndNotApplied) {
  // The fault is set before the collection is added, so the first description file opened, Dune
  // Noon's, cannot be read and its row shows an empty name.
  const e2e::Run run =
      Play("start\nrun\nfault file-open\n" + AddCollection("Demo", kDemoCollection) +
           "menu 6012\nprint window --json\nprint messages --json\n"
           "print scene --json\nthumb 1\nmenu 6012\nprint window --json\n"
           "print scene --json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Json& refused = Print("window", 0);
  EXPECT_EQ(refused["open"], true);
  EXPECT_EQ(refused["rows"], Json({"", "Glacier Lights", "Harbour Dawn", "Studio Cards"}));
  // The unreadable set stays the current preset, row 0, and menu 6012 tries to apply it.
  EXPECT_EQ(refused["currentPreset"], 0);
  const Json& boxes = Print("messages")["boxes"];
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["text"], "Lumivane could not read the preset in " +
                                  (kDemoCollection / "Dune_Noon").string() +
                                  ", so it was not applied.");
  EXPECT_EQ(boxes[0]["kind"], "ok");
  EXPECT_EQ(Print("scene", 0)["objects"], Json::array());
  // thumb 1 picks Glacier Lights, which applies and closes the manager.
  EXPECT_EQ(Print("window", 1)["open"], false);
  EXPECT_EQ(TopObjects(Print("scene", 1)), std::vector<std::string>{"sIBL_Set"});
}

// Filter on, the last collection removed, filter off: the removed collection's sets stay gone.
TEST_F(Session, SetsOfTheRemovedLastCollectionDoNotComeBackWithTheFilterOff) {
  // answer yes meets the question of menu 6004, which removes the only collection while the filter
  // is on, and press 10059 then switches the filter off.
  const e2e::Run run = Play("start\nrun\n" + AddCollection("Demo", kDemoCollection) +
                            "set 10053 warm\npress 10058\nprint window --json\n"
                            "answer yes\nmenu 6004\npress 10059\nprint window --json\n"
                            "menu 6012\nprint window --json\nprint scene --json\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Print("window", 0)["filterOn"], true);
  const Json& cleared = Print("window", 1);
  EXPECT_EQ(cleared["collections"], Json::array());
  EXPECT_EQ(cleared["filterOn"], false);
  EXPECT_EQ(cleared["rows"], Json::array());
  EXPECT_EQ(cleared["thumbnails"], Json::array());
  // With no set left, menu 6012 applies nothing and the manager stays open.
  EXPECT_EQ(Print("window", 2)["open"], true) << "nothing to apply";
  EXPECT_EQ(Print("scene")["objects"], Json::array());
}

}  // namespace
