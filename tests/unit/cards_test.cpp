// Lightsmith cards: objects taken from the entries' scene files, and their card materials.
#include "host/faults.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

class Cards : public SceneTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the document and the set folder exist before the scene files
    // are written and the two nulls are added.
    SceneTest::SetUp();
    // A card object with a texture tag, another tag and a child, then a second object.
    WriteFile("cards/panel.c4d", R"({"lumivaneScene": 1, "objects": [
      {"type": 5168, "name": "Panel", "tags": [{"type": 5616}, {"type": 5612}],
       "children": [{"type": 5140, "name": "Mount"}]},
      {"type": 5140, "name": "Second object"}]})");
    // The frame file holds a single nameless object of the same type as the panel; the tests still
    // see its card named "frame", just as "Panel" in the other file comes out as "panel", so a
    // card takes its name from the file it was loaded from.
    WriteFile("cards/frame.scene", R"({"lumivaneScene": 1, "objects": [{"type": 5168}]})");
    WriteFile("cards/card.png", "image");
    WriteFile("cards/mask.png", "image");
    entry_.lsobjectfile = "cards/panel.c4d";
    entry_.lsframefile = "cards/frame.scene";
    entry_.lsfile = "cards/card.png";
    entry_.lscolor = Vector{1, 0.9, 0.8};
    entry_.lsframecolor = Vector{0.1, 0.1, 0.1};
    entry_.lsmulti = 2.0;
    entry_.lsscale = 7.0;  // has no effect on the cards
    // The dialog's own Lightsmith scale is set apart from the entry's lsscale; the cards below are
    // expected at a relative scale of 100 on each axis either way.
    dialog_.settings.lightsmithScale = 50.0;
    // The set's null is added at the top level and the preset null becomes its first child, so
    // Group(i) has to skip that first child.
    setNull_ = AddObject(kSetNullName);
    presetNull_ = AddObject("Test Set", kObjectNull, setNull_);
  }
  // Wraps the build in a single undo group, so that LastUndoGroup sees every step it took and one
  // DoUndo takes all of it back.
  void Create(const std::vector<LightsmithEntry>& entries) {
    SetLightsmiths(entries);
    Doc()->StartUndo();
    dialog_.CreateLightsmithObjects(Doc(), setNull_, presetNull_);
    Doc()->EndUndo();
  }
  // The i-th Lightsmith group under the set's null; a failure and null when there is none.
  SceneObject* Group(size_t i = 0) {
    // Child 0 is the preset null "Test Set", so group i is child i + 1. For example, Group(0)
    // needs at least two children, and with only the preset null present, size 1 <= 1 reports the
    // failure.
    const auto& children = setNull_->Children();
    if (children.size() <= i + 1) {
      ADD_FAILURE() << "no Lightsmith group " << i;
      return nullptr;
    }
    return children[i + 1].get();
  }
  // A new active document with the set's two nulls (the old ones go with the old document).
  void NewDocument() {
    // The per-case faults and ChildNames checks need a clean document; the old nulls belonged to
    // the old document, so both pointers are set again. Resetting the counters makes EventCount
    // count only the next build.
    SetActiveDocument(Document::Alloc());
    ResetSceneCounters();
    setNull_ = AddObject(kSetNullName);
    presetNull_ = AddObject("Test Set", kObjectNull, setNull_);
  }

  // The template entry that each test copies and varies; HostFailures changes it in place by
  // giving it a mask file.
  LightsmithEntry entry_;
  SceneObject* setNull_ = nullptr;
  SceneObject* presetNull_ = nullptr;
};

// Two entries that differ only in their object file, so each group can be checked by what it
// loaded.
TEST_F(Cards, ObjectsComeFromTheSceneFiles) {
  LightsmithEntry second = entry_;
  second.lsobjectfile = "cards/frame.scene";
  Create({entry_, second});
  ASSERT_EQ(ChildNames(*Doc(), setNull_),
            (Names{"Test Set", "Lightsmith objects", "Lightsmith objects"}));
  // The second entry's group stands first; under a group the frame stands before the card.
  EXPECT_EQ(ChildNames(*Doc(), Group(0)), (Names{"frame", "frame"}));
  // The first entry's group, which stands second.
  EXPECT_EQ(ChildNames(*Doc(), Group(1)), (Names{"frame", "panel"}));
  const SceneObject* panel = Child(Group(1), "panel");
  // The card keeps the type of the object it was loaded from, and its child "Mount" comes along
  // with it.
  EXPECT_EQ(panel->GetType(), 5168);
  EXPECT_EQ(ChildNames(*Doc(), panel), Names{"Mount"});
  // Its own texture tag is gone; the card material's tag is in front of its other tag.
  ASSERT_EQ(TagTypes(*panel), (std::vector<Int32>{kTagTexture, 5612}));
  EXPECT_EQ(panel->GetFirstTag()->GetMaterial()->GetName(), kIlluminatedCardMaterialName);
  // The card material's tag gets the value 6 in its parameter 1004.
  EXPECT_EQ(ParamAs<Int32>(*panel->GetFirstTag(), 1004), 6);
  for (const SceneObject* card :
       {panel, static_cast<const SceneObject*>(Child(Group(1), "frame"))}) {
    EXPECT_EQ(card->GetRelScale(), (Vector{100, 100, 100}));
    EXPECT_EQ(card->MessageCount(kMessageUpdate), 2);  // its tag, then the card itself
  }
  // The panel file's second top-level object is not brought in; only the first object becomes a
  // card.
  EXPECT_EQ(Doc()->SearchObject("Second object"), nullptr);
  // Each card gets a material of its own: an illuminated one for the object card and a frame one
  // for the frame card. That makes four for two entries, and the groups share none.
  EXPECT_EQ(MaterialNames(*Doc()),
            (Names{"sIBL LS frame", "sIBL LS illum.", "sIBL LS frame", "sIBL LS illum."}));
  // One event for each group that was made; HostFailures below expects 1 for one group and 0 when
  // the group could not be made.
  EXPECT_EQ(EventCount(), 2);
  // The steps come in build order: the first entry's group comes first here, yet it stands second
  // under the set's null, so each new group goes in ahead of those made before it. For each card
  // the order is its NEWOBJ, its material, then a CHANGE of the card for the tag.
  EXPECT_EQ(LastUndoGroup(*Doc()),
            (Names{"NEWOBJ Lightsmith objects", "NEWOBJ panel", "NEWOBJ sIBL LS illum.",
                   "CHANGE panel", "NEWOBJ frame", "NEWOBJ sIBL LS frame", "CHANGE frame",
                   "NEWOBJ Lightsmith objects", "NEWOBJ frame", "NEWOBJ sIBL LS illum.",
                   "CHANGE frame", "NEWOBJ frame", "NEWOBJ sIBL LS frame", "CHANGE frame"}));
}

TEST_F(Cards, FilesThatGiveNoObjectLeaveTheirHalfOut) {
  // The set in a sub-folder, so that a scene file lies just outside it.
  Record().folder = HostFilename::FromNative(folder_ / "set");
  // A valid scene with no objects, a file that is not JSON, a folder standing where a file is
  // expected, and a scene placed one level above the set folder.
  WriteFile("set/empty.c4d", R"({"lumivaneScene": 1})");
  WriteFile("set/junk.c4d", "not a scene");
  WriteFile("set/cards/panel.c4d/inside", "");
  WriteFile("outside.c4d", R"({"lumivaneScene": 1, "objects": [{"type": 5140}]})");
  // Taken before any case runs, so that the final check covers every loaded document across all
  // the undos.
  const Int64 before = LiveElementCount();
  const std::string object = "Lumivane: no card object of Lightsmith \"Softbox\": ";
  const std::string frame = "Lumivane: no card frame of Lightsmith \"Softbox\": ";
  // The console lines quote the full path of the scene file inside the set folder.
  const auto scene = [this](const std::string& name) {
    return "scene file \"" + PathOf("set/" + name) + "\"";
  };
  struct Case {
    const char* object;
    const char* frame;
    Names lines;
  };
  // Each case pairs an object file with a frame file and lists the console lines the pair must
  // give, object first. A folder that stands in a file's place is reported as "no such file". A
  // relative path that climbs out of the folder, or an absolute path, names no file in the set's
  // folder.
  const Case cases[] = {
      {"missing.c4d",
       "also-missing.c4d",
       {object + scene("missing.c4d") + ": no such file.",
        frame + scene("also-missing.c4d") + ": no such file."}},
      {"empty.c4d",
       "junk.c4d",
       {object + scene("empty.c4d") + " holds no object.",
        frame + scene("junk.c4d") + ": not JSON text (not a scene file of this format)."}},
      {"../outside.c4d",
       "/etc/passwd",
       {object + "\"../outside.c4d\" names no file in the set's folder.",
        frame + "\"/etc/passwd\" names no file in the set's folder."}},
      // An entry that names no frame file asks for none.
      {"cards/panel.c4d", "", {object + scene("cards/panel.c4d") + ": no such file."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Cleared per case, so that only this case's lines are compared.
    ClearConsole();
    LightsmithEntry e = entry_;
    e.lsname = "Softbox";
    e.lsobjectfile = c.object;
    e.lsframefile = c.frame;
    Create({e});
    // The group null is made even when neither card can be loaded, and it stays empty with no
    // material.
    ASSERT_NE(Group(), nullptr);
    EXPECT_TRUE(Group()->Children().empty());
    EXPECT_TRUE(Doc()->Materials().empty());
    EXPECT_EQ(ConsoleTexts(), c.lines);
    // Undoing takes the empty group away, so the next case's Group() is again the first group.
    Doc()->DoUndo();
  }
  EXPECT_EQ(LiveElementCount(), before);  // loaded documents are freed with what was left in them
}

// Builds the illuminated card material directly on a bare card object, one case at a time, without
// the group or the scene files.
TEST_F(Cards, IlluminatedCardMaterial) {
  struct Case {
    const char* what;
    const char* image;
    const char* mask;
    // Maps each channel id to whether it is switched on.
    std::map<Int32, bool> channels;
    size_t shaders;
    bool imageLinked;
    bool maskLinked;
    bool maskShaderFails = false;
  };
  // The only difference between the two channel maps is that the masked one also switches channel
  // 7 on.
  const std::map<Int32, bool> plain{{0, true}, {1, true}, {8, false}};
  const std::map<Int32, bool> masked{{0, true}, {1, true}, {7, true}, {8, false}};
  // A missing file still gets its shader, but the shader is left unlinked and has no file set. A
  // mask that names any file, found or not, switches channel 7 on.
  const Case cases[] = {
      {"image, no mask", "cards/card.png", "", plain, 1, true, false},
      {"image and mask", "cards/card.png", "cards/mask.png", masked, 2, true, true},
      {"missing mask", "cards/card.png", "cards/none.png", masked, 2, true, false},
      {"missing image", "cards/none.png", "", plain, 1, false, false},
      // The host makes the image shader but not the mask shader: the alpha channel stays on.
      {"no mask shader", "cards/card.png", "cards/mask.png", masked, 1, true, false, true},
  };
  for (const Case& c : cases) {
    // A new card for each case. The checks read Materials().front() while earlier cases' materials
    // stay in the document, so they rely on the newest material standing first.
    SceneObject* card = AddObject("card", 5168);
    LightsmithEntry e = entry_;
    e.lsfile = c.image;
    e.lsmaskfile = c.mask;
    // The first bitmap-shader allocation (the image) is let through and the second (the mask) is
    // refused.
    if (c.maskShaderFails) faults::Arm(faults::Fault::kElementAlloc, 1, 1, kShaderBitmap);
    Doc()->StartUndo();
    dialog_.CreateLightsmithMaterial(Doc(), card, kCardIlluminated, e);
    Doc()->EndUndo();
    ASSERT_FALSE(Doc()->Materials().empty()) << c.what;
    const Material* material = Doc()->Materials().front().get();
    EXPECT_EQ(material->GetName(), kIlluminatedCardMaterialName);
    EXPECT_EQ(material->Channels(), c.channels) << c.what;
    ASSERT_EQ(material->Shaders().size(), c.shaders) << c.what;
    const HostContainer& entries = material->GetSettings();
    // The entry's lscolor and lsmulti land in the material's entries 2100 and 1112.
    EXPECT_EQ(entries.GetVector(2100), (Vector{1, 0.9, 0.8}));
    EXPECT_EQ(entries.GetFloat(1112), 2.0);
    const Shader* image = material->Shaders()[0].get();
    // Entry 8002 links the image shader only when its file was found, and only then does the
    // shader carry entries 1000 and 2017.
    EXPECT_EQ(entries.GetLink(8002), c.imageLinked ? image : nullptr) << c.what;
    EXPECT_EQ(image->GetSettings().Contains(1000), c.imageLinked) << c.what;
    EXPECT_EQ(image->GetSettings().Contains(2017), c.imageLinked) << c.what;
    if (c.imageLinked) {
      // The image path is resolved against the set folder.
      EXPECT_EQ(image->GetSettings().GetFilename(1000), HostFilename(PathOf(c.image).c_str()));
      EXPECT_EQ(image->GetSettings().GetInt32(2017), 2);
    }
    if (c.shaders == 2) {
      const Shader* mask = material->Shaders()[1].get();
      EXPECT_EQ(entries.GetLink(8007), c.maskLinked ? mask : nullptr) << c.what;
      EXPECT_EQ(mask->GetSettings().Contains(1000), c.maskLinked) << c.what;
      // The mask shader never gets entry 2017, whether linked or not.
      EXPECT_FALSE(mask->GetSettings().Contains(2017));
    } else {
      // With a single shader, entry 8007 is absent altogether, including when the mask was named
      // but its shader could not be made.
      EXPECT_FALSE(entries.Contains(8007));
    }
    // The material is told of its change once and updated once.
    EXPECT_EQ(material->MessageCount(kMessageUpdate), 1);
    EXPECT_EQ(material->UpdateCount(), 1);
    ASSERT_NE(card->GetFirstTag(), nullptr) << c.what;
    EXPECT_EQ(card->GetFirstTag()->GetMaterial(), material);
    // Each case opens its own undo group, which holds the new material and a change to the card
    // for its texture tag.
    EXPECT_EQ(LastUndoGroup(*Doc()), (Names{"NEWOBJ sIBL LS illum.", "CHANGE card"}));
  }
}

// Built outside any undo group. The frame material takes only the entry's lsframecolor.
TEST_F(Cards, FrameMaterial) {
  SceneObject* frame = AddObject("frame", 5168);
  dialog_.CreateLightsmithMaterial(Doc(), frame, kCardFrame, entry_);
  ASSERT_FALSE(Doc()->Materials().empty());
  const Material* material = Doc()->Materials().front().get();
  EXPECT_EQ(material->GetName(), kFrameCardMaterialName);
  EXPECT_EQ(material->Channels(), (std::map<Int32, bool>{{0, true}, {1, false}, {8, true}}));
  // A single settings entry: the frame material has no multiplier and no shader links.
  EXPECT_EQ(material->GetSettings().Entries().size(), 1u);
  EXPECT_EQ(material->GetSettings().GetVector(2100), (Vector{0.1, 0.1, 0.1}));
  EXPECT_TRUE(material->Shaders().empty());
  ASSERT_NE(frame->GetFirstTag(), nullptr);
  EXPECT_EQ(frame->GetFirstTag()->GetMaterial(), material);
}

// Redshift is chosen in the settings but is not available.
TEST_F(Cards, RedshiftChosenButMissingGivesNoMaterials) {
  dialog_.settings.renderer = kRendererRedshift;
  Create({entry_});
  ASSERT_NE(Group(), nullptr);
  const SceneObject* panel = Child(Group(), "panel");
  ASSERT_NE(panel, nullptr);
  // The card is still built and scaled as usual.
  EXPECT_EQ(panel->GetRelScale(), (Vector{100, 100, 100}));
  // The loaded object's own texture tag is removed, but no card material or tag replaces it.
  EXPECT_EQ(TagTypes(*panel), std::vector<Int32>{5612});
  EXPECT_TRUE(Doc()->Materials().empty());
}

TEST_F(Cards, HostFailures) {
  struct Case {
    faults::Fault fault;
    Int32 qualifier;
    std::string line;
    Names groups;
    Names cards;
    Names materials;
  };
  // Each case refuses the first host call of one kind and lists what survives: the set null's
  // children, the group's cards, the materials, and the single console line. If the group null
  // cannot be made, the entry is left out with no event. A failed scene load drops only the card,
  // and the frame still comes. The later faults keep both cards and differ in which material parts
  // remain.
  const Case cases[] = {
      {faults::Fault::kElementAlloc,
       kObjectNull,
       "Lumivane: no null \"Lightsmith objects\": the host could not create it, so Lightsmith 1 "
       "was left out.",
       {"Test Set"},
       {},
       {}},
      {faults::Fault::kSceneLoad,
       0,
       "Lumivane: no card object of Lightsmith 1: scene file \"" + PathOf("cards/panel.c4d") +
           "\": the host cannot load it.",
       {"Test Set", "Lightsmith objects"},
       {"frame"},
       {"sIBL LS frame"}},
      {faults::Fault::kElementAlloc,
       kMaterialStandard,
       "Lumivane: no material for the card \"panel\": the host could not create it.",
       {"Test Set", "Lightsmith objects"},
       {"frame", "panel"},
       {"sIBL LS frame"}},
      {faults::Fault::kElementAlloc,
       kTagTexture,
       "Lumivane: no texture tag on the card \"panel\": the host could not create it, so its "
       "material \"sIBL LS illum.\" is on no object.",
       {"Test Set", "Lightsmith objects"},
       {"frame", "panel"},
       {"sIBL LS frame", "sIBL LS illum."}},
      {faults::Fault::kElementAlloc,
       kShaderBitmap,
       "Lumivane: no image shader for the card \"panel\": the host could not create it.",
       {"Test Set", "Lightsmith objects"},
       {"frame", "panel"},
       {"sIBL LS frame", "sIBL LS illum."}},
      {faults::Fault::kParameterWrite,
       1004,
       "Lumivane: no value for parameter 1004 of the texture tag on the card \"panel\": the host "
       "refused it.",
       {"Test Set", "Lightsmith objects"},
       {"frame", "panel"},
       {"sIBL LS frame", "sIBL LS illum."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh document per case, so that nothing from the previous case is counted.
    NewDocument();
    ClearConsole();
    // No call of the kind is let through, and one is refused.
    faults::Arm(c.fault, 0, 1, c.qualifier);
    Create({entry_});
    EXPECT_EQ(ChildNames(*Doc(), setNull_), c.groups);
    // An event is posted only when the group itself was made.
    EXPECT_EQ(EventCount(), c.groups.size() > 1 ? 1 : 0);
    if (c.groups.size() > 1) {
      EXPECT_EQ(ChildNames(*Doc(), Group()), c.cards);
    }
    EXPECT_EQ(MaterialNames(*Doc()), c.materials);
    EXPECT_EQ(ConsoleTexts(), Names{c.line});
  }
  // Without its texture tag the material stays in the document, on no card.
  NewDocument();
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kTagTexture);
  Create({entry_});
  // The card loses its own texture tag even when no new tag could be made for it, so only the
  // other tag remains.
  EXPECT_EQ(TagTypes(*Doc()->SearchObject("panel")), std::vector<Int32>{5612});
  // The shader that could not be made is left out of the material.
  NewDocument();
  faults::Arm(faults::Fault::kElementAlloc, 0, 1, kShaderBitmap);
  Create({entry_});
  EXPECT_TRUE(Doc()->SearchMaterial(kIlluminatedCardMaterialName)->Shaders().empty());
  // So is a mask shader, with its own line.
  NewDocument();
  ClearConsole();
  entry_.lsmaskfile = "cards/mask.png";
  // The first bitmap shader (the image) is made and the second (the mask) is refused.
  faults::Arm(faults::Fault::kElementAlloc, 1, 1, kShaderBitmap);
  Create({entry_});
  EXPECT_EQ(Doc()->SearchMaterial(kIlluminatedCardMaterialName)->Shaders().size(), 1u);
  // The mask failure gives exactly one console line.
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(
      ConsoleEntries()[0].text,
      String("Lumivane: no mask shader for the card \"panel\": the host could not create it."));
}

// After the undo, the live element count comes back to where it started, so the scene documents
// loaded for the cards are freed along with the cards.
TEST_F(Cards, UndoFreesTheCardsTakenFromTheFiles) {
  const Int64 before = LiveElementCount();
  Create({entry_});
  EXPECT_GT(LiveElementCount(), before);
  ASSERT_TRUE(Doc()->DoUndo());
  EXPECT_EQ(ChildNames(*Doc(), setNull_), Names{"Test Set"});
  EXPECT_TRUE(Doc()->Materials().empty());
  EXPECT_EQ(LiveElementCount(), before);
}

}  // namespace
