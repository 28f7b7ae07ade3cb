/*
 * Hosts node spaces and node graphs for materials: a registry of node-space descriptions, graphs
 * whose committed state is edited through one open transaction at a time, and GraphNode handles
 * that name a node or port by a path of ids and a weak link to their graph. A path's first id is a
 * node, the second an input or output port list, and further ids nest into child ports. Each
 * handle resolves its path again on every call. Every service first asks the fault registry
 * whether to fail, and then answers an out-of-memory or unexpected error instead.
 */
#include "host/nodes.h"

#include <algorithm>

namespace host {
namespace {

// Errors of the host's graph services carry this module name.
constexpr const char* kModule = "nodes";

// The default argument takes the caller's line, so each error names the place where it was raised.
Error HostError(const String& kind, const String& message, Int32 line = __builtin_LINE()) {
  return Error(kind, message, kModule, line);
}

// The error that an armed operation answers: allocation-like operations run out of memory,
// the others meet an unexpected state.
bool Injected(NodeOperation operation, Error* error, Int32 line = __builtin_LINE()) {
  // The operation's number goes along to the registry, so a fault can be armed for one operation.
  if (!faults::ShouldFail(faults::Fault::kNodeGraph, static_cast<Int32>(operation))) return false;
  struct Named {
    NodeOperation operation;
    const char* name;
    bool allocates;
  };
  static constexpr Named kNames[] = {
      {NodeOperation::kCreateDefaultGraph, "CreateDefaultGraph", true},
      {NodeOperation::kGetGraph, "GetGraph", false},
      {NodeOperation::kBeginTransaction, "BeginTransaction", true},
      {NodeOperation::kCommit, "Commit", false},
      {NodeOperation::kFindNodes, "FindNodesByAssetId", false},
      {NodeOperation::kRemove, "Remove", false},
      {NodeOperation::kAddChild, "AddChild", true},
      {NodeOperation::kFindChild, "FindChild", false},
      {NodeOperation::kConnect, "Connect", false},
      {NodeOperation::kSetValue, "SetValue", false},
  };
  for (const Named& named : kNames) {
    if (named.operation != operation) continue;
    *error = Error(named.allocates ? kErrorOutOfMemory : kErrorUnexpected,
                   String(named.name) + " failed in the host.", kModule, line);
  }
  return true;
}

std::map<String, NodeSpaceDescription>& NodeSpaces() {
  static std::map<String, NodeSpaceDescription> spaces;
  return spaces;
}

// Joins the parts from index `from` on with slashes, e.g. {"node1", list, "a", "b"} from 2 gives
// "a/b"; an empty range gives an empty string.
String Join(const std::vector<String>& parts, size_t from) {
  String joined;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) joined += U'/';
    joined += parts[i];
  }
  return joined;
}

// What a path names in a graph state.
struct Resolved {
  // kNone means the path names nothing in the state.
  enum class Kind { kNone, kRoot, kNode, kList, kPort } kind = Kind::kNone;
  size_t node = 0;  // index into the state's nodes
  bool input = false;
  // Points into a node's asset in the state, so it is valid only while that state is unchanged.
  const PortDescription* port = nullptr;
};

template <typename State>
Resolved Resolve(const State& state, const std::vector<String>& path) {
  Resolved resolved;
  if (path.empty()) {
    resolved.kind = Resolved::Kind::kRoot;
    return resolved;
  }
  const auto node = std::find_if(state.nodes.begin(), state.nodes.end(),
                                 [&](const GraphNodeRecord& n) { return n.id == path[0]; });
  if (node == state.nodes.end()) return resolved;
  resolved.node = static_cast<size_t>(node - state.nodes.begin());
  if (path.size() == 1) {
    resolved.kind = Resolved::Kind::kNode;
    return resolved;
  }
  if (!(path[1] == kInputPortList) && !(path[1] == kOutputPortList)) return resolved;
  resolved.input = path[1] == kInputPortList;
  if (path.size() == 2) {
    resolved.kind = Resolved::Kind::kList;
    return resolved;
  }
  const std::vector<PortDescription>* ports =
      resolved.input ? &node->asset.inputs : &node->asset.outputs;
  for (size_t i = 2; i < path.size(); ++i) {
    const auto port = std::find_if(ports->begin(), ports->end(),
                                   [&](const PortDescription& p) { return p.id == path[i]; });
    // A fresh Resolved, so a partial match leaves no node or port behind.
    if (port == ports->end()) return Resolved();
    resolved.port = &*port;
    ports = &port->children;
  }
  resolved.kind = Resolved::Kind::kPort;
  return resolved;
}

// Colors are held as Vector values; a port of type kNone takes no value at all.
bool Fits(PortValueType type, const PortValue& value) {
  switch (type) {
    case PortValueType::kBool:
      return std::holds_alternative<bool>(value);
    case PortValueType::kInt32:
      return std::holds_alternative<Int32>(value);
    case PortValueType::kFloat:
      return std::holds_alternative<Float>(value);
    case PortValueType::kColor:
      return std::holds_alternative<Vector>(value);
    case PortValueType::kString:
      return std::holds_alternative<String>(value);
    case PortValueType::kNone:
      break;
  }
  return false;
}

const NodeAsset* FindAsset(const std::vector<NodeAsset>& assets, const String& id) {
  const auto it =
      std::find_if(assets.begin(), assets.end(), [&](const NodeAsset& a) { return a.id == id; });
  return it == assets.end() ? nullptr : &*it;
}

// The id that the host chooses for a new node of `assetId`: the asset id's last component and
// the next number of that stem.
String ChooseNodeId(const std::vector<GraphNodeRecord>& nodes, std::map<String, Int32>& counters,
                    const String& assetId) {
  Int32 dot = -1;
  // The stem is what follows the last dot, e.g. "a.b.add" gives "add"; an id without a dot is its
  // own stem.
  const String stem = assetId.FindLast(".", &dot) ? assetId.From(dot + 1) : assetId;
  for (;;) {
    // The counter only grows: with "add1" taken and the counter at 0, the loop tries add1 and then
    // answers add2, leaving the counter at 2.
    const String id = stem + String::FromInt(++counters[stem]);
    const bool taken = std::any_of(nodes.begin(), nodes.end(),
                                   [&](const GraphNodeRecord& n) { return n.id == id; });
    if (!taken) return id;
  }
}

GraphNodeRecord MakeNode(const std::vector<NodeAsset>& assets, String id, const String& assetId) {
  GraphNodeRecord node;
  node.id = std::move(id);
  // An asset missing from the list still gives a node, with only its asset id set and no ports.
  if (const NodeAsset* asset = FindAsset(assets, assetId)) {
    node.asset = *asset;
  } else {
    node.asset.id = assetId;
  }
  return node;
}

}  // namespace

// ---- Node spaces

void RegisterNodeSpace(NodeSpaceDescription description) {
  const String id = description.id;
  // The id is copied before the move; a description with a known id replaces the earlier one.
  NodeSpaces().insert_or_assign(id, std::move(description));
}

void UnregisterNodeSpace(const String& id) {
  NodeSpaces().erase(id);
}

const NodeSpaceDescription* FindNodeSpace(const String& id) {
  const auto it = NodeSpaces().find(id);
  // The pointer stays valid until that id is unregistered.
  return it == NodeSpaces().end() ? nullptr : &it->second;
}

void ArmNodeFault(NodeOperation operation, Int32 skip, Int32 count) {
  // The operation's number is stored with the fault, and Injected passes the same number on each
  // check.
  faults::Arm(faults::Fault::kNodeGraph, skip, count, static_cast<Int32>(operation));
}

// ---- GraphNode

bool GraphNode::IsValid() const {
  const std::shared_ptr<NodeGraph> graph = graph_.lock();
  // A handle is valid while its graph lives and its path resolves in the current state, so
  // removing a node invalidates its handles.
  return graph && Resolve(graph->Current(), path_).kind != Resolved::Kind::kNone;
}

String GraphNode::GetPath() const {
  return Join(path_, 0);
}

Result<GraphNode> GraphNode::FindChild(const String& id) const {
  Error error;
  if (Injected(NodeOperation::kFindChild, &error)) return error;
  // An invalid handle yields an empty GraphNode, not an error.
  if (!IsValid()) return GraphNode();
  std::vector<String> childPath = path_;
  childPath.push_back(id);
  const std::shared_ptr<NodeGraph> graph = graph_.lock();
  // A child that does not resolve also yields an empty handle; lookups need no open transaction.
  if (Resolve(graph->Current(), childPath).kind == Resolved::Kind::kNone) return GraphNode();
  return GraphNode(graph_, std::move(childPath));
}

Error GraphNode::Remove() const {
  Error error;
  if (Injected(NodeOperation::kRemove, &error)) return error;
  const std::shared_ptr<NodeGraph> graph = graph_.lock();
  if (!graph) return HostError(kErrorUnexpected, "The node belongs to no graph.");
  // Edits go only to the open transaction's state; without one the call fails.
  NodeGraph::State* state = graph->Editable();
  if (!state) return HostError(kErrorUnexpected, "The graph has no open transaction.");
  const Resolved resolved = Resolve(*state, path_);
  // Paths naming the root, a port list or a port are refused.
  if (resolved.kind != Resolved::Kind::kNode) {
    return HostError(kErrorUnexpected, "Only a node of the graph can be removed: " + GetPath());
  }
  const String id = path_[0];
  state->nodes.erase(state->nodes.begin() + static_cast<std::ptrdiff_t>(resolved.node));
  // Wires touching the node go with it, so no wire names a missing node.
  std::erase_if(state->wires,
                [&](const GraphWire& w) { return w.sourceNode == id || w.targetNode == id; });
  return Error();
}

Error GraphNode::Connect(const GraphNode& target, Int32 wireMode, bool reversed) const {
  Error error;
  if (Injected(NodeOperation::kConnect, &error)) return error;
  // With `reversed` the wire still runs from an output port, then `target`, to an input port, then
  // this one.
  const GraphNode& from = reversed ? target : *this;
  const GraphNode& to = reversed ? *this : target;
  const std::shared_ptr<NodeGraph> graph = from.graph_.lock();
  // A handle whose graph has expired also fails here, since an empty pointer never passes.
  if (!graph || graph != to.graph_.lock()) {
    return HostError(kErrorUnexpected, "A wire joins two ports of one graph.");
  }
  NodeGraph::State* state = graph->Editable();
  if (!state) return HostError(kErrorUnexpected, "The graph has no open transaction.");
  const Resolved source = Resolve(*state, from.path_);
  const Resolved sink = Resolve(*state, to.path_);
  if (source.kind != Resolved::Kind::kPort || source.input || sink.kind != Resolved::Kind::kPort ||
      !sink.input) {
    return HostError(kErrorUnexpected, "A wire runs from an output port to an input port: " +
                                           from.GetPath() + " -> " + to.GetPath());
  }
  // Wires store node ids and the port path below the list, e.g. {node, list, "a", "b"} stores
  // "a/b".
  state->wires.push_back(
      GraphWire{from.path_[0], Join(from.path_, 2), to.path_[0], Join(to.path_, 2), wireMode});
  return Error();
}

Error GraphNode::SetValue(const String& attribute, const PortValue& value) const {
  Error error;
  if (Injected(NodeOperation::kSetValue, &error)) return error;
  const std::shared_ptr<NodeGraph> graph = graph_.lock();
  if (!graph) return HostError(kErrorUnexpected, "The port belongs to no graph.");
  NodeGraph::State* state = graph->Editable();
  if (!state) return HostError(kErrorUnexpected, "The graph has no open transaction.");
  // Only the default-value attribute is known.
  if (!(attribute == kAttributeDefaultValue)) {
    return HostError(kErrorUnexpected, "Unknown port attribute " + attribute + ".");
  }
  const Resolved resolved = Resolve(*state, path_);
  if (resolved.kind != Resolved::Kind::kPort) {
    return HostError(kErrorUnexpected, "Only a port takes a value: " + GetPath());
  }
  // The value's alternative must match the port type exactly; for instance an Int32 does not fit a
  // Float port.
  if (!Fits(resolved.port->valueType, value)) {
    return HostError(kErrorUnexpected, "The value does not fit the port " + GetPath() + ".");
  }
  // Values are keyed by the list and the port path, so an input and an output port of one id stay
  // apart; setting again replaces the value.
  state->nodes[resolved.node].portValues.insert_or_assign(Join(path_, 1), value);
  return Error();
}

// ---- NodeGraph

std::shared_ptr<NodeGraph> NodeGraph::MakeDefault(const NodeSpaceDescription& space) {
  // Builds the committed state directly, without a transaction: nodes in the order of defaultNodes
  // with host-chosen ids, then wires given by index into those nodes.
  std::shared_ptr<NodeGraph> graph(new NodeGraph(space.id, space.assets));
  State& state = graph->committed_;
  for (const String& assetId : space.defaultNodes) {
    String id = ChooseNodeId(state.nodes, state.idCounters, assetId);
    state.nodes.push_back(MakeNode(graph->assets_, std::move(id), assetId));
  }
  for (const DefaultWire& wire : space.defaultWires) {
    const size_t count = state.nodes.size();
    // A wire whose index falls outside the nodes made is skipped, e.g. index 3 with three nodes.
    if (wire.sourceNode < 0 || wire.targetNode < 0 ||
        static_cast<size_t>(wire.sourceNode) >= count ||
        static_cast<size_t>(wire.targetNode) >= count) {
      continue;
    }
    state.wires.push_back(GraphWire{state.nodes[static_cast<size_t>(wire.sourceNode)].id,
                                    wire.sourcePort,
                                    state.nodes[static_cast<size_t>(wire.targetNode)].id,
                                    wire.targetPort, space.defaultWireMode});
  }
  return graph;
}

std::shared_ptr<NodeGraph> NodeGraph::Clone() const {
  std::shared_ptr<NodeGraph> copy(new NodeGraph(nodeSpace_, assets_));
  // Only the committed state is copied; an open transaction stays with the original graph.
  copy->committed_ = committed_;
  return copy;
}

Result<GraphTransaction> NodeGraph::BeginTransactionImpl(const DataDictionary&) {
  Error error;
  if (Injected(NodeOperation::kBeginTransaction, &error)) return error;
  // One transaction at a time per graph.
  if (pending_) return HostError(kErrorUnexpected, "The graph has an open transaction already.");
  // Edits go to a copy of the committed state, which a commit moves in and a rollback drops.
  pending_ = committed_;
  // The serial ties the transaction to this opening, so a transaction from an earlier opening no
  // longer matches and cannot commit or roll back this one.
  return GraphTransaction(weak_from_this(), ++transactionSerial_);
}

Result<GraphNode> NodeGraph::AddChild(const String& childId, const String& assetId) {
  Error error;
  if (Injected(NodeOperation::kAddChild, &error)) return error;
  State* state = Editable();
  if (!state) return HostError(kErrorUnexpected, "The graph has no open transaction.");
  if (!FindAsset(assets_, assetId)) {
    return HostError(kErrorUnexpected,
                     "The node space " + nodeSpace_ + " has no asset " + assetId + ".");
  }
  String id = childId;
  if (id.IsEmpty()) {
    id = ChooseNodeId(state->nodes, state->idCounters, assetId);
  } else if (Resolve(*state, {id}).kind != Resolved::Kind::kNone) {
    return HostError(kErrorUnexpected, "The graph has a node " + id + " already.");
  }
  state->nodes.push_back(MakeNode(assets_, id, assetId));
  // The handle holds only a weak link, so it never keeps the graph alive.
  return GraphNode(weak_from_this(), {id});
}

// ---- GraphTransaction

GraphTransaction::GraphTransaction(GraphTransaction&& other) noexcept
    : graph_(std::move(other.graph_)), serial_(other.serial_) {
  // The moved-from transaction is left closed, so its destructor rolls nothing back.
  other.graph_.reset();
}

GraphTransaction& GraphTransaction::operator=(GraphTransaction&& other) noexcept {
  if (this != &other) {
    // The transaction held before is rolled back before the other's is taken over.
    RollbackImpl();
    graph_ = std::move(other.graph_);
    serial_ = other.serial_;
    other.graph_.reset();
  }
  return *this;
}

GraphTransaction::~GraphTransaction() {
  RollbackImpl();
}

std::shared_ptr<NodeGraph> GraphTransaction::OpenGraph() const {
  std::shared_ptr<NodeGraph> graph = graph_.lock();
  // Open only while the graph lives, has pending edits and carries this transaction's serial.
  if (!graph || !graph->pending_ || graph->transactionSerial_ != serial_) return nullptr;
  return graph;
}

Error GraphTransaction::CommitImpl(const DataDictionary&, bool validate) {
  Error error;
  if (Injected(NodeOperation::kCommit, &error)) return error;
  const std::shared_ptr<NodeGraph> graph = OpenGraph();
  if (!graph) return HostError(kErrorUnexpected, "The transaction is not open.");
  NodeGraph::State& state = *graph->pending_;
  // Every pair of wires is compared, so validation grows with the square of the wire count.
  if (validate) {
    // An input port takes one wire; a second one leaves its value undecided.
    for (size_t i = 0; i < state.wires.size(); ++i) {
      for (size_t j = i + 1; j < state.wires.size(); ++j) {
        const GraphWire& a = state.wires[i];
        const GraphWire& b = state.wires[j];
        if (a.targetNode == b.targetNode && a.targetPort == b.targetPort) {
          return HostError(kErrorUnexpected, "The input port " + a.targetPort + " of node " +
                                                 a.targetNode + " is fed by more than one wire.");
        }
      }
    }
  }
  // The pending state becomes the committed one and this transaction closes; a failed validation
  // or an injected fault leaves it open.
  graph->committed_ = std::move(state);
  graph->pending_.reset();
  graph_.reset();
  return Error();
}

Error GraphTransaction::RollbackImpl() {
  // Rolling back a closed or superseded transaction changes nothing and still answers no error.
  if (const std::shared_ptr<NodeGraph> graph = OpenGraph()) graph->pending_.reset();
  graph_.reset();
  return Error();
}

// ---- Searching

Error FindNodesByAssetId(const std::shared_ptr<NodeGraph>& graph, const String& assetId, bool,
                         const NodeCollector& collector) {
  Error error;
  if (Injected(NodeOperation::kFindNodes, &error)) return error;
  if (!graph) return HostError(kErrorUnexpected, "No graph to search.");
  // The ids first: the collector may do what it likes with the graph.
  std::vector<String> ids;
  for (const GraphNodeRecord& node : graph->Current().nodes) {
    if (node.asset.id == assetId) ids.push_back(node.id);
  }
  for (const String& id : ids) {
    // Stops at the first error, which is passed back, or at the first false answer.
    const Result<bool> goOn = collector(GraphNode(graph, {id}));
    if (goOn.IsError()) return goOn.GetError();
    if (!goOn.GetValue()) break;
  }
  return Error();
}

// ---- NodeMaterial

NodeMaterial::NodeMaterial(const NodeMaterial& other)
    : graph_(other.graph_ ? other.graph_->Clone() : nullptr) {}

NodeMaterial& NodeMaterial::operator=(const NodeMaterial& other) {
  // Copies clone the graph, so two materials never share one; self-assignment keeps the graph.
  if (this != &other) graph_ = other.graph_ ? other.graph_->Clone() : nullptr;
  return *this;
}

Error NodeMaterial::CreateDefaultGraph(const String& nodeSpace) {
  Error error;
  if (Injected(NodeOperation::kCreateDefaultGraph, &error)) return error;
  const NodeSpaceDescription* space = FindNodeSpace(nodeSpace);
  if (!space) return HostError(kErrorUnexpected, "Unknown node space " + nodeSpace + ".");
  // A material keeps its first graph; a second creation is refused.
  if (graph_) return HostError(kErrorUnexpected, "The material has a node graph already.");
  graph_ = NodeGraph::MakeDefault(*space);
  return Error();
}

Result<NodeGraphRef> NodeMaterial::GetGraph(const String& nodeSpace) const {
  Error error;
  if (Injected(NodeOperation::kGetGraph, &error)) return error;
  // A graph of another node space counts as none.
  if (!graph_ || !(graph_->GetNodeSpace() == nodeSpace)) {
    return HostError(kErrorUnexpected, "The material has no graph in " + nodeSpace + ".");
  }
  // The reference shares the material's graph; it is not copied.
  return graph_;
}

}  // namespace host
