// Redshift node materials of Lightsmith cards: the graphs of both halves, the wait for material
// previews, every failure, and the cards of a Redshift apply.
#include <functional>

#include "host/activity.h"
#include "host/dump.h"
#include "host/faults.h"
#include "host/redshift.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;
namespace rs = host::redshift;
using host::faults::Fault;

// Redshift asset ids used to build expected port keys, such as "</" + kStandard +
// ".emission_weight", and to name the assets whose ports the failure cases drop.
const String kMaterial = rs::kMaterialAsset;
const String kOutput = rs::kOutputAsset;
const String kStandard = rs::kStandardMaterialAsset;
const String kSampler = rs::kTextureSamplerAsset;

// Public, so that the arranging steps of a table can reach the entry.
class NodeCards : public SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    rs::Install();
    // Previews start at zero running, so only OnlyTheFrameWaitsForMaterialPreviews makes the frame
    // wait.
    host::SetMaterialPreviewsRunning(0);
    dialog_.redshiftInstalled = true;
    dialog_.settings.renderer = kRendererRedshift;
    WriteFile("cards/card.png", "image");
    WriteFile("cards/mask.png", "image");
    entry_.lsfile = "cards/card.png";
    entry_.lsmulti = 2.5;
    entry_.lscolor = Vector{1, 0.9, 0.8};
    entry_.lsframecolor = Vector{0.2, 0.3, 0.4};
    // The card every test gives a material to; cases that switch documents make a new one, since
    // the old card belongs to the old document.
    card_ = AddObject("card", 5168);
    // Make runs inside an open undo group; TearDown closes it whenever a document is active.
    Doc()->StartUndo();
  }
  void TearDown() override {
    if (Doc()) Doc()->EndUndo();
    host::SetMaterialPreviewsRunning(0);
    rs::Remove();
    SceneTest::TearDown();
  }

  // The returned Error tests false on success, so ASSERT_FALSE(Make(...)) requires the material to
  // be made.
  Error Make(LightsmithCardKind kind) {
    return dialog_.CreateLightsmithNodeMaterial(Doc(), card_, kind, entry_);
  }
  const NodeGraph& GraphOf(const Material& material) {
    const NodeGraph* graph = material.GetNodeMaterial().GetAnyGraph();
    EXPECT_NE(graph, nullptr);
    return *graph;
  }
  // "id asset" per node, the asset by its last component.
  static Names NodeTexts(const NodeGraph& graph) {
    // Turns each node into its id plus the last dotted part of its asset id, for example
    // "standardmaterial1 standardmaterial".
    Names texts;
    for (const GraphNodeRecord& node : graph.Nodes()) {
      Int32 dot = -1;
      node.asset.id.FindLast(".", &dot);
      texts.push_back(node.id.ToUtf8() + " " + node.asset.id.From(dot + 1).ToUtf8());
    }
    return texts;
  }
  // "node.port -> node.port" per wire, the ports by their last component.
  static Names WireTexts(const NodeGraph& graph) {
    const auto shortId = [](const String& port) {
      Int32 dot = -1;
      port.FindLast(".", &dot);
      return port.From(dot + 1).ToUtf8();
    };
    Names texts;
    for (const GraphWire& w : graph.Wires()) {
      // Every wire is checked for this mode, so any test that lists wires also checks each wire's
      // mode.
      EXPECT_EQ(w.mode, 0x101010);
      texts.push_back(w.sourceNode.ToUtf8() + "." + shortId(w.sourcePort) + " -> " +
                      w.targetNode.ToUtf8() + "." + shortId(w.targetPort));
    }
    return texts;
  }
  // Returns the value under key on the first node whose id matches, or null when that node lacks
  // the key or no node matches.
  static const PortValue* PortValueOf(const NodeGraph& graph, const std::string& node,
                                      const String& key) {
    for (const GraphNodeRecord& n : graph.Nodes()) {
      if (n.id.ToUtf8() != node) continue;
      const auto it = n.portValues.find(key);
      return it == n.portValues.end() ? nullptr : &it->second;
    }
    return nullptr;
  }
  // Re-registers Redshift's node space after `change`.
  static void AlterNodeSpace(const std::function<void(NodeSpaceDescription&)>& change) {
    // Starts from a fresh rs::NodeSpace() each time, so one change does not build on an earlier
    // one; a case's rs::Install restores the unchanged space.
    NodeSpaceDescription space = rs::NodeSpace();
    change(space);
    RegisterNodeSpace(space);
  }
  // When the asset is missing, the test is failed and a shared empty vector is returned; it is
  // cleared on each such call so edits from an earlier miss do not carry over.
  static std::vector<PortDescription>& Ports(NodeSpaceDescription& space, const String& asset,
                                             bool inputs) {
    for (NodeAsset& a : space.assets) {
      if (a.id == asset) return inputs ? a.inputs : a.outputs;
    }
    ADD_FAILURE() << "no asset " << asset.ToUtf8();
    static std::vector<PortDescription> none;
    none.clear();
    return none;
  }
  static void DropPort(std::vector<PortDescription>& ports, const String& id) {
    std::erase_if(ports, [&](const PortDescription& p) { return p.id == id; });
  }

  LightsmithEntry entry_;
  SceneObject* card_ = nullptr;
};

TEST_F(NodeCards, IlluminatedCardLightsAStandardMaterialFromItsImage) {
  struct Case {
    const char* what;
    const char* maskfile;
    bool masked;
  };
  const Case cases[] = {
      {"no mask", "", false},
      {"mask file there", "cards/mask.png", true},
      {"mask file missing", "cards/lost.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetActiveDocument(Document::Alloc());
    card_ = AddObject("card", 5168);
    Doc()->StartUndo();
    entry_.lsmaskfile = c.maskfile;
    // Each case gets a fresh document, card and undo group, so the single material and the undo
    // group below belong to that case alone.
    ASSERT_FALSE(Make(kCardIlluminated));

    ASSERT_EQ(MaterialNames(*Doc()), Names{"sIBL LS illum."});
    const Material& material = *Doc()->Materials()[0];
    EXPECT_EQ(ParamAs<Int32>(material, 1180), 1);
    // The illuminated card's material gets 1180 set and one update call but no update message; the
    // frame test below expects the opposite.
    EXPECT_EQ(material.MessageCount(kMessageUpdate), 0);
    EXPECT_EQ(material.UpdateCount(), 1);
    const NodeGraph& graph = GraphOf(material);
    EXPECT_EQ(graph.GetNodeSpace(), rs::kNodeSpace);
    // The base graph has output, standard material and one sampler; a mask whose file exists adds
    // a second sampler wired to the opacity colour.
    Names nodes = {"output1 output", "standardmaterial1 standardmaterial",
                   "texturesampler1 texturesampler"};
    Names wires = {"texturesampler1.outcolor -> standardmaterial1.base_color",
                   "texturesampler1.outcolor -> standardmaterial1.emission_color",
                   "standardmaterial1.outcolor -> output1.surface"};
    if (c.masked) {
      nodes.push_back("texturesampler2 texturesampler");
      wires.push_back("texturesampler2.outcolor -> standardmaterial1.opacity_color");
    }
    EXPECT_EQ(NodeTexts(graph), nodes);
    EXPECT_EQ(WireTexts(graph), wires);
    const PortValue* weight =
        PortValueOf(graph, "standardmaterial1", "</" + kStandard + ".emission_weight");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(std::get<Float>(*weight), 2.5);
    // The image path sits under the sampler's tex0 port, the same key for the image sampler and
    // the mask sampler.
    const String pathKey = "</" + kSampler + ".tex0/path";
    const PortValue* image = PortValueOf(graph, "texturesampler1", pathKey);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::get<String>(*image).ToUtf8(), PathOf("cards/card.png"));
    if (c.masked) {
      const PortValue* mask = PortValueOf(graph, "texturesampler2", pathKey);
      ASSERT_NE(mask, nullptr);
      EXPECT_EQ(std::get<String>(*mask).ToUtf8(), PathOf("cards/mask.png"));
    }

    ASSERT_EQ(TagTypes(*card_), std::vector<Int32>{kTagTexture});
    EXPECT_EQ(card_->GetFirstTag()->GetMaterial(), &material);
    EXPECT_EQ(ParamAs<Int32>(*card_->GetFirstTag(), 1004), 6);
    EXPECT_EQ(card_->MessageCount(kMessageUpdate), 1);
    Doc()->EndUndo();
    // The undo group records the new material and then the change to the card that received its
    // texture tag.
    EXPECT_EQ(LastUndoGroup(*Doc()), (Names{"NEWOBJ sIBL LS illum.", "CHANGE card"}));
  }
}

TEST_F(NodeCards, FrameKeepsTheDefaultGraphWithItsColour) {
  ASSERT_FALSE(Make(kCardFrame));
  ASSERT_EQ(MaterialNames(*Doc()), Names{"sIBL LS frame"});
  const Material& material = *Doc()->Materials()[0];
  // The frame leaves 1180 unset and keeps the node space's default material and output, only
  // colouring its diffuse port with lsframecolor.
  EXPECT_EQ(material.GetParameter(1180), nullptr);
  EXPECT_EQ(material.MessageCount(kMessageUpdate), 1);
  const NodeGraph& graph = GraphOf(material);
  EXPECT_EQ(NodeTexts(graph), (Names{"material1 material", "output1 output"}));
  EXPECT_EQ(WireTexts(graph), Names{"material1.outcolor -> output1.surface"});
  const PortValue* diffuse = PortValueOf(graph, "material1", "</" + kMaterial + ".diffuse_color");
  ASSERT_NE(diffuse, nullptr);
  EXPECT_EQ(std::get<Vector>(*diffuse), (Vector{0.2, 0.3, 0.4}));
  ASSERT_NE(card_->GetFirstTag(), nullptr);
  EXPECT_EQ(card_->GetFirstTag()->GetMaterial(), &material);
  // Made in front of what the document held.
  ASSERT_FALSE(Make(kCardIlluminated));
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL LS illum.", "sIBL LS frame"}));
}

TEST_F(NodeCards, OnlyTheFrameWaitsForMaterialPreviews) {
  host::SetMaterialPreviewsRunning(3);
  // With three previews reported running, the illuminated card polls nothing; the frame then polls
  // four times until the check reports none running.
  ASSERT_FALSE(Make(kCardIlluminated));
  EXPECT_EQ(host::MaterialPreviewPolls(), 0);
  // The previews are still reported running: the frame asks until they are not.
  ASSERT_FALSE(Make(kCardFrame));
  EXPECT_EQ(host::MaterialPreviewPolls(), 4);
  EXPECT_FALSE(host::CheckIsRunning(host::kCheckIsRunningMaterialPreview));
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL LS frame", "sIBL LS illum."}));
}

TEST_F(NodeCards, EveryFailureLeavesTheCardWithoutMaterial) {
  struct Case {
    const char* what;
    LightsmithCardKind kind;
    std::function<void(NodeCards&)> arrange;
    const String& errorKind;
    const char* message;  // nullptr: the host's own error
  };
  // Returns a case step that arms the node operation to fail after skip successful calls.
  const auto node = [](NodeOperation operation, Int32 skip = 0) {
    return [operation, skip](NodeCards&) { host::ArmNodeFault(operation, skip); };
  };
  // Returns a case step that registers the node space without one port of an asset.
  const auto lacking = [](const String& asset, bool inputs, const String& port) {
    return [asset, inputs, port](NodeCards&) {
      AlterNodeSpace([&](NodeSpaceDescription& s) { DropPort(Ports(s, asset, inputs), port); });
    };
  };
  const auto withMask = [](NodeCards& t) { t.entry_.lsmaskfile = "cards/mask.png"; };
  // Same as node, with a mask file set, since some operations are reached only when a mask sampler
  // is built.
  const auto maskNode = [node, withMask](NodeOperation operation, Int32 skip) {
    return [node, withMask, operation, skip](NodeCards& t) {
      withMask(t);
      node(operation, skip)(t);
    };
  };
  // A node space whose default graph holds `asset` alone, unwired.
  const auto onlyDefaultNode = [](const String& asset) {
    return [asset](NodeCards&) {
      AlterNodeSpace([&asset](NodeSpaceDescription& s) {
        s.defaultNodes = {asset};
        s.defaultWires.clear();
      });
    };
  };
  // Cases without a message expect the host's error from the "nodes" module; the others expect the
  // plug-in's own message from "sibl".
  const Case cases[] = {
      {"material", kCardIlluminated,
       [](NodeCards&) { host::faults::Arm(Fault::kElementAlloc, 0, 1, kMaterialStandard); },
       kErrorOutOfMemory, "Could not allocate node material."},
      {"default graph", kCardIlluminated, node(NodeOperation::kCreateDefaultGraph),
       kErrorOutOfMemory, nullptr},
      {"get graph", kCardFrame, node(NodeOperation::kGetGraph), kErrorUnexpected, nullptr},
      {"transaction", kCardIlluminated, node(NodeOperation::kBeginTransaction), kErrorOutOfMemory,
       nullptr},
      {"frame transaction", kCardFrame, node(NodeOperation::kBeginTransaction), kErrorOutOfMemory,
       nullptr},
      {"search", kCardIlluminated, node(NodeOperation::kFindNodes), kErrorUnexpected, nullptr},
      {"output search", kCardIlluminated, node(NodeOperation::kFindNodes, 1), kErrorUnexpected,
       nullptr},
      {"removal", kCardIlluminated, node(NodeOperation::kRemove), kErrorUnexpected, nullptr},
      {"standard node", kCardIlluminated, node(NodeOperation::kAddChild), kErrorOutOfMemory,
       nullptr},
      {"sampler node", kCardIlluminated, node(NodeOperation::kAddChild, 1), kErrorOutOfMemory,
       nullptr},
      {"mask sampler node", kCardIlluminated, maskNode(NodeOperation::kAddChild, 2),
       kErrorOutOfMemory, nullptr},
      {"emission colour look-up", kCardIlluminated, node(NodeOperation::kFindChild, 4),
       kErrorUnexpected, nullptr},
      // With a mask, the look-ups end with the mask sampler's input list, texture port and path.
      {"mask texture port look-up", kCardIlluminated, maskNode(NodeOperation::kFindChild, 18),
       kErrorUnexpected, nullptr},
      {"mask path look-up", kCardIlluminated, maskNode(NodeOperation::kFindChild, 19),
       kErrorUnexpected, nullptr},
      {"mask connection", kCardIlluminated, maskNode(NodeOperation::kConnect, 3), kErrorUnexpected,
       nullptr},
      {"mask path value", kCardIlluminated, maskNode(NodeOperation::kSetValue, 2), kErrorUnexpected,
       nullptr},
      {"frame port look-up", kCardFrame, node(NodeOperation::kFindChild, 1), kErrorUnexpected,
       nullptr},
      {"connection", kCardIlluminated, node(NodeOperation::kConnect, 2), kErrorUnexpected, nullptr},
      {"value", kCardIlluminated, node(NodeOperation::kSetValue), kErrorUnexpected, nullptr},
      {"frame value", kCardFrame, node(NodeOperation::kSetValue), kErrorUnexpected, nullptr},
      {"commit", kCardIlluminated, node(NodeOperation::kCommit), kErrorUnexpected, nullptr},
      {"frame commit", kCardFrame, node(NodeOperation::kCommit), kErrorUnexpected, nullptr},
      // The collector's own error ends the search and comes back through it.
      {"found nodes", kCardIlluminated, [](NodeCards&) { host::faults::Arm(Fault::kArrayGrow); },
       kErrorOutOfMemory, "Could not remember a found node."},
      {"no default material", kCardIlluminated, onlyDefaultNode(rs::kOutputAsset), kErrorUnexpected,
       "Could not find default Redshift material node."},
      {"frame without default material", kCardFrame, onlyDefaultNode(rs::kOutputAsset),
       kErrorUnexpected, "Could not find default Redshift material node."},
      {"no output", kCardIlluminated, onlyDefaultNode(rs::kMaterialAsset), kErrorUnexpected,
       "Could not find output node."},
      {"sampler output", kCardIlluminated, lacking(kSampler, false, kSampler + ".outcolor"),
       kErrorUnexpected, "Failed to access one or both ports."},
      {"base colour", kCardIlluminated, lacking(kStandard, true, kStandard + ".base_color"),
       kErrorUnexpected, "Failed to access one or both ports."},
      {"emission colour", kCardIlluminated, lacking(kStandard, true, kStandard + ".emission_color"),
       kErrorUnexpected, "Failed to access emission color port."},
      {"emission weight", kCardIlluminated,
       lacking(kStandard, true, kStandard + ".emission_weight"), kErrorUnexpected,
       "Failed to access emission weight port."},
      {"standard output", kCardIlluminated, lacking(kStandard, false, kStandard + ".outcolor"),
       kErrorUnexpected, "Failed to access one or both ports."},
      {"surface", kCardIlluminated, lacking(kOutput, true, kOutput + ".surface"), kErrorUnexpected,
       "Failed to access one or both ports."},
      {"image file", kCardIlluminated, [](NodeCards& t) { t.entry_.lsfile = "cards/lost.png"; },
       kErrorUnexpected, "HDRI file for the Lightsmith does not exist."},
      {"image outside the set", kCardIlluminated,
       [](NodeCards& t) { t.entry_.lsfile = "../card.png"; }, kErrorUnexpected,
       "HDRI file for the Lightsmith does not exist."},
      {"texture port", kCardIlluminated, lacking(kSampler, true, kSampler + ".tex0"),
       kErrorUnexpected, "Failed to access texture filename port."},
      {"texture path", kCardIlluminated,
       [](NodeCards&) {
         AlterNodeSpace([](NodeSpaceDescription& s) {
           std::vector<PortDescription>& inputs = Ports(s, rs::kTextureSamplerAsset, true);
           ASSERT_FALSE(inputs.empty());
           inputs[0].children.clear();
         });
       },
       kErrorUnexpected, "Failed to access texture filename path."},
      {"opacity", kCardIlluminated,
       [lacking, withMask](NodeCards& t) {
         withMask(t);
         lacking(kStandard, true, kStandard + ".opacity_color")(t);
       },
       kErrorUnexpected, "Failed to access one or both ports."},
      {"diffuse colour", kCardFrame, lacking(kMaterial, true, kMaterial + ".diffuse_color"),
       kErrorUnexpected, "Failed to access colour port."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetActiveDocument(Document::Alloc());
    card_ = AddObject("card", 5168);
    Doc()->StartUndo();
    entry_.lsfile = "cards/card.png";
    entry_.lsmaskfile = "";
    // Reinstalling the node space and resetting faults before arranging keeps one case's altered
    // space or armed fault out of the next.
    rs::Install();
    host::faults::Reset();
    c.arrange(*this);
    // Counted after arranging, so that elements made by the case's own setup do not count against
    // the failure.
    const Int64 alive = LiveElementCount();

    const Error error = Make(c.kind);
    // Faults are reset before the checks so that nothing armed is left for the checks' own host
    // calls.
    host::faults::Reset();
    EXPECT_EQ(error.GetKind(), c.errorKind);
    if (c.message) {
      EXPECT_EQ(error.GetMessage().ToUtf8(), c.message);
      EXPECT_STREQ(error.GetModule(), "sibl");
    } else {
      EXPECT_STREQ(error.GetModule(), "nodes");
      EXPECT_NE(error.GetMessage().ToUtf8().find("failed in the host"), std::string::npos);
    }
    EXPECT_GT(error.GetLine(), 0);
    // On every failure, no material stays in the document, the card has no tag, no element is
    // leaked, and the undo group records nothing.
    EXPECT_TRUE(Doc()->Materials().empty());
    EXPECT_TRUE(card_->Tags().empty());
    EXPECT_EQ(LiveElementCount(), alive);
    Doc()->EndUndo();
    EXPECT_TRUE(Doc()->UndoStack().empty());
  }
}

TEST_F(NodeCards, GraphStepsMakeNoFurtherHostCalls) {
  // Each operation is armed to fail on the first call past those that the steps make: the
  // steps' last call of it is the failure row of the table above.
  struct Case {
    const char* what;
    LightsmithCardKind kind;
    NodeOperation operation;
    Int32 calls;
  };
  // Each count is one past the matching failure row's skip. The mask path look-up row uses skip 19
  // and fails the 20th look-up, while 20 here lets all 20 through, so success shows no 21st call
  // is made. Connections (3→4), values (2→3) and the frame rows (1→2, 0→1) follow the same rule.
  const Case cases[] = {
      {"card look-ups", kCardIlluminated, NodeOperation::kFindChild, 20},
      {"card connections", kCardIlluminated, NodeOperation::kConnect, 4},
      {"card values", kCardIlluminated, NodeOperation::kSetValue, 3},
      {"frame look-ups", kCardFrame, NodeOperation::kFindChild, 2},
      {"frame values", kCardFrame, NodeOperation::kSetValue, 1},
  };
  // The mask is set for every case, so the illuminated card's counts include the mask sampler's
  // calls.
  entry_.lsmaskfile = "cards/mask.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetActiveDocument(Document::Alloc());
    card_ = AddObject("card", 5168);
    Doc()->StartUndo();
    host::faults::Reset();
    host::ArmNodeFault(c.operation, c.calls);
    EXPECT_FALSE(Make(c.kind));
    EXPECT_EQ(Doc()->Materials().size(), 1u);
    EXPECT_EQ(card_->Tags().size(), 1u);
  }
}

TEST_F(NodeCards, MaterialWithoutTextureTagStaysInTheDocument) {
  // With the texture tag's allocation failing, Make still reports success and the material stays,
  // updated once. The card gets no tag and no update message, and a console line reports the lost
  // tag.
  host::faults::Arm(Fault::kElementAlloc, 0, 1, kTagTexture);
  EXPECT_FALSE(Make(kCardIlluminated));
  ASSERT_EQ(MaterialNames(*Doc()), Names{"sIBL LS illum."});
  EXPECT_EQ(Doc()->Materials()[0]->UpdateCount(), 1);
  EXPECT_TRUE(card_->Tags().empty());
  EXPECT_EQ(card_->MessageCount(kMessageUpdate), 0);
  Doc()->EndUndo();
  // The undo group then records only the new material, with no change to the card.
  EXPECT_EQ(LastUndoGroup(*Doc()), Names{"NEWOBJ sIBL LS illum."});
  // Reopened so that the fixture's TearDown has a group to close.
  Doc()->StartUndo();
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Lumivane: no texture tag on the card \"card\": the host could not create it, "
                   "so its material \"sIBL LS illum.\" is on no object."));
}

TEST_F(NodeCards, RefusedParameterIsToldAndTheMaterialIsMade) {
  // A refused write of 1180 leaves the parameter unset, but the material is still made and
  // assigned, and a console line names the parameter.
  host::faults::Arm(Fault::kParameterWrite, 0, 1, 1180);
  EXPECT_FALSE(Make(kCardIlluminated));
  ASSERT_EQ(MaterialNames(*Doc()), Names{"sIBL LS illum."});
  EXPECT_EQ(Doc()->Materials()[0]->GetParameter(1180), nullptr);
  ASSERT_NE(card_->GetFirstTag(), nullptr);
  EXPECT_EQ(card_->GetFirstTag()->GetMaterial(), Doc()->Materials()[0].get());
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Lumivane: no value for parameter 1180 of the Redshift material for the card "
                   "\"card\": the host refused it."));
}

// ---- The cards of a Redshift apply

class RedshiftCards : public NodeCards {
 public:
  void SetUp() override {
    NodeCards::SetUp();
    // Ends NodeCards' undo group and swaps in a fresh document, so each apply starts empty and
    // records its own undo group.
    Doc()->EndUndo();
    SetActiveDocument(Document::Alloc());
    // Each scene file holds one object of type 5168, the same type as the cards made in NodeCards.
    WriteFile("cards/panel.c4d", R"({"lumivaneScene": 1, "objects": [{"type": 5168}]})");
    WriteFile("cards/frame.c4d", R"({"lumivaneScene": 1, "objects": [{"type": 5168}]})");
    entry_.lsobjectfile = "cards/panel.c4d";
    entry_.lsframefile = "cards/frame.c4d";
    entry_.lsmaskfile = "cards/mask.png";
    dialog_.settings.lightsOff = false;
  }
  SceneObject* Group() { return Doc()->SearchObject(kLightsmithNullName); }
};

TEST_F(RedshiftCards, EachHalfGetsItsNodeMaterial) {
  SetLightsmiths({entry_});
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  EXPECT_EQ(ChildNames(*Doc(), Group()), (Names{"frame", "panel"}));
  // Each half gets its own material, and they are listed frame first; the illuminated material
  // holds four nodes because the mask file exists.
  ASSERT_EQ(MaterialNames(*Doc()), (Names{"sIBL LS frame", "sIBL LS illum."}));
  EXPECT_EQ(Child(Group(), "panel")->GetFirstTag()->GetMaterial()->GetName(),
            kIlluminatedCardMaterialName);
  EXPECT_EQ(Child(Group(), "frame")->GetFirstTag()->GetMaterial()->GetName(),
            kFrameCardMaterialName);
  EXPECT_EQ(NodeTexts(GraphOf(*Doc()->Materials()[1])).size(), 4u);
  EXPECT_TRUE(ConsoleEntries().empty());
}

// The first entry points at a missing image, so only its illuminated card fails. The apply still
// reports true and the other materials are made.
TEST_F(RedshiftCards, FailedMaterialIsReportedAndTheOtherCardsGoOn) {
  LightsmithEntry lost = entry_;
  lost.lsfile = "cards/lost.png";
  SetLightsmiths({lost, entry_});
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  // The first entry's card (its group stands last) has no material; everything else has one.
  EXPECT_EQ(MaterialNames(*Doc()), (Names{"sIBL LS frame", "sIBL LS illum.", "sIBL LS frame"}));
  const SceneObject* setNull = Doc()->SearchObject(kSetNullName);
  ASSERT_NE(setNull, nullptr);
  ASSERT_FALSE(setNull->Children().empty());
  // The first entry's group stands last under the set's null, so the last child is the group whose
  // panel got no material.
  const SceneObject* lastGroup = setNull->Children().back().get();
  EXPECT_TRUE(Child(lastGroup, "panel")->Tags().empty());
  ASSERT_EQ(ConsoleEntries().size(), 1u);
  EXPECT_EQ(ConsoleEntries()[0].text,
            String("Lumivane: no Redshift material for the card \"panel\": HDRI file for the "
                   "Lightsmith does not exist."));
  // The single console line carries the card's name and the node error's message, under the "sibl"
  // module.
  EXPECT_STREQ(ConsoleEntries()[0].module, "sibl");
}

TEST_F(RedshiftCards, NoMaterialWhenRedshiftIsNotInstalled) {
  SetLightsmiths({entry_});
  // With Redshift marked as not installed, the card is still placed, but no tag or card material
  // is made.
  dialog_.redshiftInstalled = false;
  ASSERT_TRUE(dialog_.ApplyPresetStandard());
  ASSERT_NE(Child(Group(), "panel"), nullptr);
  EXPECT_TRUE(Child(Group(), "panel")->Tags().empty());
  EXPECT_EQ(Doc()->SearchMaterial(kIlluminatedCardMaterialName), nullptr);
  EXPECT_EQ(Doc()->SearchMaterial(kFrameCardMaterialName), nullptr);
}

TEST_F(RedshiftCards, OneUndoTakesTheApplyWithItsCardsBack) {
  SetLightsmiths({entry_});
  const std::string before = host::SceneJson(*Doc()).dump();
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  // One undo group covers the whole apply, cards and their materials included, and undoing it
  // restores the scene dump exactly.
  ASSERT_EQ(Doc()->UndoStack().size(), 1u);
  ASSERT_TRUE(Doc()->DoUndo());
  EXPECT_EQ(host::SceneJson(*Doc()).dump(), before);
}

TEST_F(RedshiftCards, DumpShowsTheGraph) {
  SetLightsmiths({entry_});
  // The plain material is added first; the apply's two materials go in front of it, leaving it at
  // index 2.
  AddMaterial("plain");
  ASSERT_TRUE(dialog_.ApplyPresetRedshift());
  const auto json = host::SceneJson(*Doc());
  ASSERT_EQ(json["materials"].size(), 3u);
  const auto& illum = json["materials"][1];
  EXPECT_EQ(illum["nodeSpace"], rs::kNodeSpace.ToUtf8());
  const auto& nodes = illum["graph"]["nodes"];
  ASSERT_EQ(nodes.size(), 4u);
  // The dumped node order matches NodeTexts: output1, standardmaterial1, texturesampler1,
  // texturesampler2.
  EXPECT_EQ(nodes[2]["id"], "texturesampler1");
  EXPECT_EQ(nodes[2]["asset"], kSampler.ToUtf8());
  EXPECT_EQ(nodes[2]["ports"]["</" + kSampler.ToUtf8() + ".tex0/path"], PathOf("cards/card.png"));
  EXPECT_EQ(nodes[1]["ports"]["</" + kStandard.ToUtf8() + ".emission_weight"], 2.5);
  const auto& wires = illum["graph"]["wires"];
  ASSERT_EQ(wires.size(), 4u);
  // A wire is dumped as source node, source port, target node, target port and mode, with the full
  // port ids.
  EXPECT_EQ(wires[2],
            nlohmann::ordered_json::array({"standardmaterial1", kStandard.ToUtf8() + ".outcolor",
                                           "output1", kOutput.ToUtf8() + ".surface", 0x101010}));
  const auto& frame = json["materials"][0];
  ASSERT_FALSE(frame["graph"]["nodes"].empty());
  EXPECT_EQ(frame["graph"]["nodes"][0]["ports"]["</" + kMaterial.ToUtf8() + ".diffuse_color"],
            nlohmann::ordered_json::array({0.2, 0.3, 0.4}));
  // A material without a graph shows none.
  EXPECT_FALSE(json["materials"][2].contains("nodeSpace"));
  EXPECT_FALSE(json["materials"][2].contains("graph"));

  // The text tree shows the node space and each node with its asset in brackets.
  const std::string tree = host::SceneTree(*Doc());
  EXPECT_NE(tree.find("node space " + rs::kNodeSpace.ToUtf8()), std::string::npos) << tree;
  EXPECT_NE(tree.find("texturesampler1 [" + kSampler.ToUtf8() + "]"), std::string::npos) << tree;
}

}  // namespace
