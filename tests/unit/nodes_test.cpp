// The host's node graphs: default graphs, transactions, searches, ports, wires, values, and
// the errors and injected faults of every operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/array.h"
#include "host/nodes.h"
#include "host/redshift.h"

namespace {

using namespace host;
namespace rs = host::redshift;
using Strings = std::vector<std::string>;

// Short aliases for the asset ids of the installed node space; the tests build port paths by
// joining these ids with the port names.
const String kMaterial = rs::kMaterialAsset;
const String kOutput = rs::kOutputAsset;
const String kStandard = rs::kStandardMaterialAsset;
const String kSampler = rs::kTextureSamplerAsset;

// Converts to a UTF-8 std::string, so gtest can compare and print values and the tests can join
// them with std::string literals.
std::string Text(const String& s) {
  return s.ToUtf8();
}

// Each test starts with the node space installed and a material holding its default graph. SetUp
// must install before creating the graph, because CreateDefaultGraph fails for a node space that
// is not registered. TearDown removes the installation so no registration leaks into the next
// test.
class NodeGraphs : public ::testing::Test {
 protected:
  void SetUp() override {
    rs::Install();
    ASSERT_FALSE(material_.CreateDefaultGraph(rs::kNodeSpace));
    Result<NodeGraphRef> graph = material_.GetGraph(rs::kNodeSpace);
    ASSERT_FALSE(graph.IsError());
    graph_ = graph.GetValue();
  }
  void TearDown() override { rs::Remove(); }

  // Node ids in the order Nodes() returns them; later tests rely on this order to show that added
  // nodes go to the end.
  Strings NodeIds() const {
    Strings ids;
    for (const GraphNodeRecord& node : graph_->Nodes()) ids.push_back(Text(node.id));
    return ids;
  }
  // Each wire becomes one string, "sourceNode sourcePort -> targetNode targetPort", so whole wire
  // lists can be compared at once.
  Strings WireTexts() const {
    Strings wires;
    for (const GraphWire& w : graph_->Wires()) {
      wires.push_back(
          Text(w.sourceNode + " " + w.sourcePort + " -> " + w.targetNode + " " + w.targetPort));
    }
    return wires;
  }
  // The element at `path` ("node/</port"), looked up step by step.
  GraphNode At(const std::string& path) {
    // Each slash-separated segment is one FindChild call from the current element. For example,
    // "material1/<" looks up "material1" under the root and then "<" under that node.
    GraphNode node = graph_->GetRoot();
    size_t start = 0;
    // The `<=` runs the loop once more for the last segment. After it, start becomes size + 1 and
    // the loop ends. A trailing slash would look up an empty segment.
    while (start <= path.size()) {
      // find returns npos when no slash is left, and min turns that into the end of the path.
      const size_t slash = std::min(path.find('/', start), path.size());
      Result<GraphNode> child = node.FindChild(String(path.substr(start, slash - start).c_str()));
      // A missing child comes back as an invalid node, not as an error, so the cases that expect
      // an invalid path still pass this check. Only a real lookup error fails the test and returns
      // an invalid GraphNode.
      EXPECT_FALSE(child.IsError());
      if (child.IsError()) return GraphNode();
      node = child.GetValue();
      start = slash + 1;
    }
    return node;
  }
  // The transaction is moved out of the Result and stays open as long as the caller's variable
  // lives. Dropping it without a commit rolls the edits back.
  GraphTransaction Begin() {
    Result<GraphTransaction> transaction = graph_->BeginTransactionImpl(DataDictionary());
    EXPECT_FALSE(transaction.IsError());
    return std::move(transaction.GetValue());
  }

  // The material owns the graph. graph_ is the reference that all the helpers read.
  NodeMaterial material_;
  NodeGraphRef graph_;
};

// The default graph holds one material node and one output node, with a single wire from the
// material's outcolor to the output's surface.
TEST_F(NodeGraphs, DefaultGraphWiresTheDefaultMaterialIntoTheOutput) {
  EXPECT_EQ(graph_->GetNodeSpace(), rs::kNodeSpace);
  ASSERT_EQ(NodeIds(), (Strings{"material1", "output1"}));
  EXPECT_EQ(graph_->Nodes()[0].asset.id, kMaterial);
  EXPECT_EQ(graph_->Nodes()[1].asset.id, kOutput);
  ASSERT_EQ(WireTexts(), Strings{"material1 " + Text(kMaterial) + ".outcolor -> output1 " +
                                 Text(kOutput) + ".surface"});
  // The default wire carries the same mode value that later tests pass to Connect.
  EXPECT_EQ(graph_->Wires()[0].mode, 0x101010);

  // One graph per material, in a node space that is registered.
  EXPECT_EQ(material_.CreateDefaultGraph(rs::kNodeSpace).GetKind(), kErrorUnexpected);
  NodeMaterial other;
  // An unknown node space makes creation fail, and no graph of any space is left on that material.
  EXPECT_TRUE(other.CreateDefaultGraph("com.example.unknown.nodespace"));
  EXPECT_TRUE(other.GetGraph(rs::kNodeSpace).IsError());
  EXPECT_TRUE(material_.GetGraph("com.example.unknown.nodespace").IsError());
}

// In a path, "<" names a node's input list and ">" its output list. Port ids are the asset id plus
// a suffix, and "tex0/path" is a port nested inside another port.
TEST_F(NodeGraphs, PortsOfTheAssetsAndTheirLists) {
  GraphTransaction transaction = Begin();
  // Added without a name, the nodes get the ids "standardmaterial1" and "texturesampler1" that the
  // cases below use.
  ASSERT_FALSE(graph_->AddChild("", kStandard).IsError());
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  struct Case {
    std::string path;
    bool valid;
  };
  const std::string standard = "standardmaterial1/";
  const std::string sampler = "texturesampler1/";
  const Case cases[] = {
      {"material1/</" + Text(kMaterial) + ".diffuse_color", true},
      {"output1/</" + Text(kOutput) + ".surface", true},
      {standard + "</" + Text(kStandard) + ".base_color", true},
      {standard + "</" + Text(kStandard) + ".emission_color", true},
      {standard + "</" + Text(kStandard) + ".emission_weight", true},
      {standard + "</" + Text(kStandard) + ".opacity_color", true},
      {standard + ">/" + Text(kStandard) + ".outcolor", true},
      {sampler + "</" + Text(kSampler) + ".tex0/path", true},
      {sampler + ">/" + Text(kSampler) + ".outcolor", true},
      // Inputs are not outputs, and a port lives only in its own list.
      {standard + ">/" + Text(kStandard) + ".base_color", false},
      {standard + "</" + Text(kStandard) + ".outcolor", false},
      {standard + "</" + Text(kStandard) + ".diffuse_color", false},
      {sampler + "</path", false},
      {sampler + "</" + Text(kSampler) + ".tex0/file", false},
      {"standardmaterial1/inputs", false},
      {"texturesampler2", false},
  };
  // Every case goes through At, so a missing element must come back as invalid, not as an error.
  for (const Case& c : cases) EXPECT_EQ(At(c.path).IsValid(), c.valid) << c.path;
  // Looking further from an invalid reference stays invalid, without an error.
  const Result<GraphNode> below = At("texturesampler2").FindChild("<");
  ASSERT_FALSE(below.IsError());
  EXPECT_FALSE(below.GetValue().IsValid());
  // GetPath gives back exactly the path used to reach the nested port.
  EXPECT_EQ(Text(At(sampler + "</" + Text(kSampler) + ".tex0/path").GetPath()),
            sampler + "</" + Text(kSampler) + ".tex0/path");
}

// With no transaction open, every edit returns an error and leaves the graph as it was. The error
// carries the module "nodes" and a positive line.
TEST_F(NodeGraphs, EditsNeedAnOpenTransaction) {
  const Error added = graph_->AddChild("", kStandard).GetError();
  EXPECT_EQ(added.GetKind(), kErrorUnexpected);
  EXPECT_STREQ(added.GetModule(), "nodes");
  EXPECT_GT(added.GetLine(), 0);
  EXPECT_TRUE(At("material1").Remove());
  // The value is refused here, and the later check of portValues shows nothing was stored.
  EXPECT_TRUE(At("material1/</" + Text(kMaterial) + ".diffuse_color")
                  .SetValue(kAttributeDefaultValue, Vector{1, 0, 0}));
  ASSERT_EQ(NodeIds(), (Strings{"material1", "output1"}));
  EXPECT_EQ(graph_->Nodes()[0].portValues.size(), 0u);
}

// While the transaction is open, its edits are visible. Dropping it restores the nodes and wires
// and makes handles to added nodes invalid.
TEST_F(NodeGraphs, DroppedTransactionLeavesNoTrace) {
  const Strings wiresBefore = WireTexts();
  GraphNode added;
  {
    GraphTransaction transaction = Begin();
    EXPECT_TRUE(graph_->IsInTransaction());
    added = graph_->AddChild("", kStandard).GetValue();
    EXPECT_EQ(Text(added.GetId()), "standardmaterial1");
    // Removing material1 also removes its one wire, so the wire list becomes empty.
    EXPECT_FALSE(At("material1").Remove());
    EXPECT_EQ(NodeIds(), (Strings{"output1", "standardmaterial1"}));
    EXPECT_TRUE(WireTexts().empty());
    // A second transaction cannot be opened beside this one.
    EXPECT_TRUE(graph_->BeginTransactionImpl(DataDictionary()).IsError());
  }
  EXPECT_FALSE(graph_->IsInTransaction());
  EXPECT_EQ(NodeIds(), (Strings{"material1", "output1"}));
  EXPECT_EQ(WireTexts(), wiresBefore);
  EXPECT_FALSE(added.IsValid());
  // Not even the chosen id was used up.
  GraphTransaction again = Begin();
  EXPECT_EQ(Text(graph_->AddChild("", kStandard).GetValue().GetId()), "standardmaterial1");
  // An explicit rollback succeeds and undoes the add just like dropping the transaction does.
  EXPECT_FALSE(again.RollbackImpl());
  EXPECT_EQ(NodeIds(), (Strings{"material1", "output1"}));
}

// Unnamed ids keep counting after a removal and a commit. Here sampler1 and sampler2 are added,
// sampler1 is removed, and the next unnamed sampler is texturesampler3, not texturesampler1. A
// duplicate name or an unknown asset is refused, and refused adds leave no node behind.
TEST_F(NodeGraphs, CommitKeepsTheEditsAndIdsAreNotReused) {
  GraphTransaction transaction = Begin();
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  ASSERT_FALSE(At("texturesampler1").Remove());
  ASSERT_FALSE(graph_->AddChild("mine", kSampler).IsError());
  EXPECT_TRUE(graph_->AddChild("mine", kSampler).IsError());
  EXPECT_TRUE(graph_->AddChild("", "com.example.no.such.asset").IsError());
  ASSERT_FALSE(transaction.CommitImpl(DataDictionary(), true));
  EXPECT_FALSE(graph_->IsInTransaction());
  // The transaction is spent: a second commit has nothing to commit.
  EXPECT_TRUE(transaction.CommitImpl(DataDictionary(), true));

  GraphTransaction next = Begin();
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  ASSERT_FALSE(next.CommitImpl(DataDictionary(), true));
  // Nodes keep their insertion order. The removed texturesampler1 is absent, and the named node
  // "mine" sits between the unnamed ones.
  EXPECT_EQ(NodeIds(),
            (Strings{"material1", "output1", "texturesampler2", "mine", "texturesampler3"}));
}

// A wire must run from an output port to an input port of the same graph. Connect is called on the
// source, and a true last argument swaps the roles, making the receiver the target.
TEST_F(NodeGraphs, WiresRunFromOutputsToInputs) {
  GraphTransaction transaction = Begin();
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  ASSERT_FALSE(graph_->AddChild("", kStandard).IsError());
  const GraphNode out = At("texturesampler1/>/" + Text(kSampler) + ".outcolor");
  const GraphNode base = At("standardmaterial1/</" + Text(kStandard) + ".base_color");
  const GraphNode emission = At("standardmaterial1/</" + Text(kStandard) + ".emission_color");
  const GraphNode path = At("texturesampler1/</" + Text(kSampler) + ".tex0/path");
  EXPECT_FALSE(out.Connect(base, 0x101010, false));
  EXPECT_FALSE(emission.Connect(out, 7, true));  // reversed: `out` is the source
  // Input to output, a port to a node, a port to an invalid node, and a port to another graph's
  // port are all refused and add no wire.
  EXPECT_TRUE(base.Connect(out, 0x101010, false));
  EXPECT_TRUE(out.Connect(At("texturesampler1"), 0x101010, false));
  EXPECT_TRUE(out.Connect(GraphNode(), 0x101010, false));
  // A port of another graph.
  NodeMaterial other;
  ASSERT_FALSE(other.CreateDefaultGraph(rs::kNodeSpace));
  const GraphNode foreign = other.GetGraph(rs::kNodeSpace)
                                .GetValue()
                                ->GetRoot()
                                .FindChild("output1")
                                .GetValue()
                                .FindChild("<")
                                .GetValue()
                                .FindChild(Text(kOutput + ".surface").c_str())
                                .GetValue();
  ASSERT_TRUE(foreign.IsValid());
  EXPECT_TRUE(out.Connect(foreign, 0x101010, false));
  // A port nested inside an input counts as an input, so it can receive a wire.
  EXPECT_FALSE(out.Connect(path, 0x101010, false));  // a port inside an input is an input too

  // The four wires are the default wire plus the three accepted connections, in the order they
  // were made: base, emission, tex0/path.
  ASSERT_EQ(graph_->Wires().size(), 4u);
  const GraphWire& second = graph_->Wires()[2];
  EXPECT_EQ(Text(second.sourceNode), "texturesampler1");
  EXPECT_EQ(second.sourcePort, kSampler + ".outcolor");
  EXPECT_EQ(Text(second.targetNode), "standardmaterial1");
  EXPECT_EQ(second.targetPort, kStandard + ".emission_color");
  // The mode given to Connect is stored on the wire unchanged.
  EXPECT_EQ(second.mode, 7);
  EXPECT_EQ(graph_->Wires()[3].targetPort, kSampler + ".tex0/path");
}

// Edits may wire a second source into an input, but the commit refuses that. After a refused
// commit the transaction stays open, and dropping it then rolls everything back.
TEST_F(NodeGraphs, CommitRefusesAnInputWithTwoWires) {
  {
    GraphTransaction transaction = Begin();
    ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
    const GraphNode surface = At("output1/</" + Text(kOutput) + ".surface");
    ASSERT_FALSE(
        At("texturesampler1/>/" + Text(kSampler) + ".outcolor").Connect(surface, 0x101010, false));
    const Error refused = transaction.CommitImpl(DataDictionary(), true);
    EXPECT_EQ(refused.GetKind(), kErrorUnexpected);
    EXPECT_TRUE(graph_->IsInTransaction());
  }
  // Dropped after the refusal: rolled back.
  EXPECT_EQ(NodeIds(), (Strings{"material1", "output1"}));
  EXPECT_EQ(graph_->Wires().size(), 1u);
}

// SetValue with kAttributeDefaultValue takes only a value of the port's type. Colors take Vector,
// weights take Float, and paths take String. Nodes, port lists and ports that hold other ports
// take no value at all.
TEST_F(NodeGraphs, ValuesMustFitTheirPort) {
  GraphTransaction transaction = Begin();
  ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());
  ASSERT_FALSE(graph_->AddChild("", kStandard).IsError());
  const std::string diffuse = "material1/</" + Text(kMaterial) + ".diffuse_color";
  const std::string weight = "standardmaterial1/</" + Text(kStandard) + ".emission_weight";
  const std::string tex0 = "texturesampler1/</" + Text(kSampler) + ".tex0";
  struct Case {
    std::string port;
    PortValue value;
    bool takes;
  };
  const Case cases[] = {
      {diffuse, Vector{0.5, 0.25, 1}, true},
      {diffuse, Float{0.5}, false},
      {weight, Float{2.5}, true},
      {weight, Int32{2}, false},
      {tex0 + "/path", String("/sets/card.png"), true},
      {tex0 + "/path", Float{1}, false},
      {tex0, String("/sets/card.png"), false},  // the texture itself holds ports, no value
      {"material1", Vector{}, false},
      {"material1/<", Vector{}, false},
  };
  for (const Case& c : cases) {
    // SetValue returns an Error that is false on success, so its negation means the value was
    // taken.
    EXPECT_EQ(!At(c.port).SetValue(kAttributeDefaultValue, c.value), c.takes) << c.port;
  }
  // Attribute names other than kAttributeDefaultValue are refused.
  EXPECT_TRUE(At(diffuse).SetValue("net.maxon.description.data.base.name", Vector{}));
  ASSERT_FALSE(transaction.CommitImpl(DataDictionary(), true));

  // The nodes are material1, output1, texturesampler1 and standardmaterial1, so index 2 is the
  // sampler.
  ASSERT_GE(graph_->Nodes().size(), 3u);
  const auto& values = graph_->Nodes()[0].portValues;
  // Values are keyed by the port path relative to the node. Only the accepted diffuse Vector is
  // stored, because the refused Float did not overwrite it.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(std::get<Vector>(values.at("</" + kMaterial + ".diffuse_color")),
            (Vector{0.5, 0.25, 1}));
  EXPECT_EQ(std::get<String>(graph_->Nodes()[2].portValues.at("</" + kSampler + ".tex0/path")),
            String("/sets/card.png"));
}

// Only nodes can be removed; ports and port lists refuse. Removing a node takes its wires with it
// and makes handles to the node and its ports invalid, and a second Remove on the dead handle
// fails.
TEST_F(NodeGraphs, RemovingANodeTakesItsWires) {
  GraphTransaction transaction = Begin();
  const GraphNode port = At("material1/>/" + Text(kMaterial) + ".outcolor");
  EXPECT_TRUE(port.Remove());  // only nodes are removed
  EXPECT_TRUE(At("material1/<").Remove());
  const GraphNode material = At("material1");
  ASSERT_FALSE(material.Remove());
  EXPECT_TRUE(graph_->Wires().empty());
  EXPECT_FALSE(material.IsValid());
  EXPECT_FALSE(port.IsValid());
  EXPECT_TRUE(material.Remove());
}

// The collector returns Result<bool>. True continues the search, false stops it, and an error
// stops it and is returned unchanged. Matches arrive in insertion order.
TEST_F(NodeGraphs, SearchCallsTheCollectorUntilItStops) {
  GraphTransaction transaction = Begin();
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(graph_->AddChild("", kSampler).IsError());

  Strings seen;
  const auto collectAll = [&seen](const GraphNode& node) -> Result<bool> {
    seen.push_back(Text(node.GetId()));
    return true;
  };
  EXPECT_FALSE(FindNodesByAssetId(graph_, kSampler, false, collectAll));
  EXPECT_EQ(seen, (Strings{"texturesampler1", "texturesampler2", "texturesampler3"}));

  seen.clear();
  // The collector answers true after the first match (size 1 < 2) and false after the second (size
  // 2), so exactly two nodes are seen.
  EXPECT_FALSE(FindNodesByAssetId(graph_, kSampler, true, [&seen](const GraphNode& node) {
    seen.push_back(Text(node.GetId()));
    return Result<bool>(seen.size() < 2);
  }));
  EXPECT_EQ(seen.size(), 2u);

  // An error of the collector ends the search and comes back as it was.
  const Error stop(kErrorOutOfMemory, "full", "test", 7);
  Int32 calls = 0;
  EXPECT_EQ(FindNodesByAssetId(graph_, kSampler, false,
                               [&](const GraphNode&) -> Result<bool> {
                                 ++calls;
                                 return stop;
                               }),
            stop);
  EXPECT_EQ(calls, 1);
  // No standard material exists, so the collector never runs and `seen` keeps its two entries.
  EXPECT_FALSE(FindNodesByAssetId(graph_, kStandard, false, collectAll));
  EXPECT_EQ(seen.size(), 2u);
}

// ArmNodeFault makes the named operation fail with an error from module "nodes" whose message
// mentions the host. Each case runs the same chain of operations on a fresh material and keeps the
// first error. The operation's expected kind must then match that error.
TEST_F(NodeGraphs, EveryOperationCanBeMadeToFail) {
  struct Case {
    NodeOperation operation;
    const String& kind;
  };
  const Case cases[] = {
      {NodeOperation::kCreateDefaultGraph, kErrorOutOfMemory},
      {NodeOperation::kGetGraph, kErrorUnexpected},
      {NodeOperation::kBeginTransaction, kErrorOutOfMemory},
      {NodeOperation::kCommit, kErrorUnexpected},
      {NodeOperation::kFindNodes, kErrorUnexpected},
      {NodeOperation::kRemove, kErrorUnexpected},
      {NodeOperation::kAddChild, kErrorOutOfMemory},
      {NodeOperation::kFindChild, kErrorUnexpected},
      {NodeOperation::kConnect, kErrorUnexpected},
      {NodeOperation::kSetValue, kErrorUnexpected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    NodeMaterial material;
    // The fault is armed before anything runs, so even CreateDefaultGraph and GetGraph can be the
    // failing step.
    ArmNodeFault(c.operation);
    Error error = material.CreateDefaultGraph(rs::kNodeSpace);
    Result<NodeGraphRef> graph = material.GetGraph(rs::kNodeSpace);
    if (!error) error = graph.GetError();
    if (!error) {
      Result<GraphTransaction> transaction =
          graph.GetValue()->BeginTransactionImpl(DataDictionary());
      error = transaction.GetError();
      if (!error) {
        const GraphNode root = graph.GetValue()->GetRoot();
        BaseArray<GraphNode> found;
        error = FindNodesByAssetId(graph.GetValue(), kMaterial, false,
                                   [&found](const GraphNode& n) -> Result<bool> {
                                     found.Append(n);
                                     return true;
                                   });
        if (!error) {
          ASSERT_EQ(found.GetCount(), 1);
          // Removing the only material node also removes its wire into the output surface. This
          // frees the surface for the connection below, so the commit is not refused for two wires
          // into one input.
          error = found[0].Remove();
        }
        // AddChild runs even after an earlier error, but the `if (!error)` checks keep the first
        // error.
        Result<GraphNode> added = graph.GetValue()->AddChild("", kStandard);
        if (!error) error = added.GetError();
        Result<GraphNode> output = root.FindChild("output1");
        if (!error) error = output.GetError();
        if (!error) {
          const GraphNode surface = output.GetValue()
                                        .FindChild("<")
                                        .GetValue()
                                        .FindChild(kOutput + ".surface")
                                        .GetValue();
          const GraphNode out = added.GetValue()
                                    .FindChild(">")
                                    .GetValue()
                                    .FindChild(kStandard + ".outcolor")
                                    .GetValue();
          error = out.Connect(surface, 0x101010, false);
          const GraphNode weight = added.GetValue()
                                       .FindChild("<")
                                       .GetValue()
                                       .FindChild(kStandard + ".emission_weight")
                                       .GetValue();
          if (!error) error = weight.SetValue(kAttributeDefaultValue, Float{1});
          if (!error) error = transaction.GetValue().CommitImpl(DataDictionary(), true);
        }
      }
    }
    EXPECT_EQ(error.GetKind(), c.kind);
    EXPECT_STREQ(error.GetModule(), "nodes");
    EXPECT_NE(Text(error.GetMessage()).find("failed in the host"), std::string::npos)
        << Text(error.GetMessage());
  }
}

// Registering a changed description under the same node space affects only graphs created after
// it. The changed copy's standard material lacks opacity_color, and its default graph holds just
// an output node with no wires.
TEST_F(NodeGraphs, AlteredNodeSpaceShowsInNewGraphsOnly) {
  NodeSpaceDescription lacking = rs::NodeSpace();
  lacking.assets[2].inputs.pop_back();  // a standard material without opacity
  lacking.defaultNodes = {kOutput};
  lacking.defaultWires.clear();
  RegisterNodeSpace(lacking);

  NodeMaterial newer;
  ASSERT_FALSE(newer.CreateDefaultGraph(rs::kNodeSpace));
  const NodeGraphRef graph = newer.GetGraph(rs::kNodeSpace).GetValue();
  ASSERT_EQ(graph->Nodes().size(), 1u);
  EXPECT_TRUE(graph->Wires().empty());
  Result<GraphTransaction> transaction = graph->BeginTransactionImpl(DataDictionary());
  ASSERT_FALSE(transaction.IsError());
  // Assets are taken from the registration current when the graph was made, so this node has no
  // opacity_color input.
  const GraphNode standard = graph->AddChild("", kStandard).GetValue();
  EXPECT_FALSE(standard.FindChild("<")
                   .GetValue()
                   .FindChild(kStandard + ".opacity_color")
                   .GetValue()
                   .IsValid());
  // The graph made before keeps the assets it was made with.
  EXPECT_EQ(NodeIds(), (Strings{"material1", "output1"}));
}

// Copying a material gives the copy its own graph. Committed edits to the original do not reach
// it.
TEST_F(NodeGraphs, CopiedMaterialHasAGraphOfItsOwn) {
  NodeMaterial copy = material_;
  GraphTransaction transaction = Begin();
  ASSERT_FALSE(At("material1").Remove());
  ASSERT_FALSE(transaction.CommitImpl(DataDictionary(), true));
  const NodeGraphRef copied = copy.GetGraph(rs::kNodeSpace).GetValue();
  EXPECT_NE(copied.get(), graph_.get());
  EXPECT_EQ(copied->Nodes().size(), 2u);
  EXPECT_EQ(graph_->Nodes().size(), 1u);
}

// This test does not use the fixture, so it installs and removes the node space itself. The node
// handle and the transaction outlive the material and its graph.
TEST(NodeGraphLifetime, ReferencesOutliveTheirGraphWithoutDangling) {
  rs::Install();
  GraphNode node;
  // A Result must be given a value when declared; it is reassigned inside the scope below.
  Result<GraphTransaction> transaction = Error();
  {
    NodeMaterial material;
    ASSERT_FALSE(material.CreateDefaultGraph(rs::kNodeSpace));
    NodeGraphRef graph = material.GetGraph(rs::kNodeSpace).GetValue();
    node = graph->GetRoot().FindChild("material1").GetValue();
    transaction = graph->BeginTransactionImpl(DataDictionary());
    ASSERT_TRUE(node.IsValid());
  }
  // Once the graph is gone, the handle reads as invalid, and lookups from it give invalid nodes
  // without errors.
  EXPECT_FALSE(node.IsValid());
  EXPECT_FALSE(node.FindChild("<").GetValue().IsValid());
  // Remove and commit report errors on a graph that is gone, while the rollback returns no error.
  EXPECT_TRUE(node.Remove());
  EXPECT_TRUE(transaction.GetValue().CommitImpl(DataDictionary(), true));
  EXPECT_FALSE(transaction.GetValue().RollbackImpl());
  rs::Remove();
}

}  // namespace
