// Node materials: a material's graph of nodes in a node space, the ports of those nodes, the
// wires between ports and the values set on them. Every edit happens inside a transaction,
// and every operation answers the host framework's error value.
//
// A graph is a tree of graph nodes: the graph's root holds the nodes; a node holds its input
// port list "<" and its output port list ">"; a port list holds the ports the node's asset
// describes; a port may hold ports of its own (the "path" of a texture input). A `GraphNode`
// names one of them by its path from the root and never dangles: once the graph is gone, or
// the element left it, the reference is simply invalid.
//
// The node spaces that a material can have a graph in are registered by the renderer that
// brings them (see redshift.h); a description can be re-registered in an altered form, so a
// test can play a renderer whose assets lack a port or whose default graph lacks a node.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "host/container.h"
#include "host/faults.h"

namespace host {

// ---- The host framework's error value

/// Kinds of error.
inline const String kErrorOutOfMemory = "net.maxon.error.outofmemory";
inline const String kErrorUnexpected = "net.maxon.error.unexpected";

/// No error, or an error of a kind with a message and the source location that made it: the
/// module ("nodes" for the host's graph services, "sibl" for the plug-in's module) and line.
class Error {
 public:
  Error() = default;
  Error(String kind, String message, const char* module, Int32 line)
      : kind_(std::move(kind)), message_(std::move(message)), module_(module), line_(line) {}

  bool IsError() const { return !kind_.IsEmpty(); }
  explicit operator bool() const { return IsError(); }

  const String& GetKind() const { return kind_; }
  const String& GetMessage() const { return message_; }
  const char* GetModule() const { return module_; }
  Int32 GetLine() const { return line_; }

  friend bool operator==(const Error& a, const Error& b) {
    return a.kind_ == b.kind_ && a.message_ == b.message_ && a.line_ == b.line_ &&
           std::string_view(a.module_) == std::string_view(b.module_);
  }

 private:
  String kind_;
  String message_;
  const char* module_ = "";
  Int32 line_ = 0;
};

/// A value, or the error that stood in its way.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}      // NOLINT: a value is a successful result
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: so is an error a failed one

  bool IsError() const { return error_.IsError() || !value_; }
  const Error& GetError() const { return error_; }
  /// The value; only to be asked for when IsError() is false.
  T& GetValue() { return *value_; }
  const T& GetValue() const { return *value_; }

 private:
  std::optional<T> value_;
  Error error_;
};

// ---- Node spaces and their assets

/// The value a port holds as its default; a colour is a Vector.
using PortValue = std::variant<bool, Int32, Float, Vector, String>;

/// Which PortValue a port takes; kNone: the port takes only wires (or holds ports).
enum class PortValueType { kNone, kBool, kInt32, kFloat, kColor, kString };

/// One port of an asset, with the ports inside it.
struct PortDescription {
  String id;
  PortValueType valueType = PortValueType::kNone;
  std::vector<PortDescription> children;
};

/// A kind of node: the ports of its input list "<" and of its output list ">".
struct NodeAsset {
  String id;
  std::vector<PortDescription> inputs;
  std::vector<PortDescription> outputs;
};

/// A wire of a node space's default graph, between nodes given by their place in `defaultNodes`.
struct DefaultWire {
  Int32 sourceNode = 0;
  String sourcePort;  // an output port of the source node
  Int32 targetNode = 0;
  String targetPort;  // an input port of the target node
};

/// What a node space brings: its assets, and the graph that a new material gets in it.
struct NodeSpaceDescription {
  String id;
  std::vector<NodeAsset> assets;
  std::vector<String> defaultNodes;  // asset ids
  std::vector<DefaultWire> defaultWires;
  Int32 defaultWireMode = 0;
};

/// Makes `description` known, in place of an earlier one of the same id.
void RegisterNodeSpace(NodeSpaceDescription description);
void UnregisterNodeSpace(const String& id);
/// The registered node space `id`, or null.
const NodeSpaceDescription* FindNodeSpace(const String& id);

// ---- Graphs

/// The attribute that holds a port's default value.
inline const String kAttributeDefaultValue = "net.maxon.description.data.base.defaultvalue";
/// Names of the two port lists of a node.
inline const String kInputPortList = "<";
inline const String kOutputPortList = ">";

/// The host's graph operations, as fault injection names them (faults::Fault::kNodeGraph with
/// the operation as qualifier). An armed operation answers an error of the host.
enum class NodeOperation : Int32 {
  kCreateDefaultGraph = 1,
  kGetGraph = 2,
  kBeginTransaction = 3,
  kCommit = 4,
  kFindNodes = 5,
  kRemove = 6,
  kAddChild = 7,
  kFindChild = 8,
  kConnect = 9,
  kSetValue = 10,
};

/// Arms fault injection for `operation`: `skip` calls pass, then `count` fail.
void ArmNodeFault(NodeOperation operation, Int32 skip = 0, Int32 count = 1);

/// Extra data handed along with a transaction; the headless host reads none of it.
using DataDictionary = HostContainer;

/// A node as a graph holds it: its id, the asset it was made from (with the ports that asset
/// had then) and the values set on its ports, keyed by the port's path from the node with "/"
/// between levels ("</com.example.node.tex0/path").
struct GraphNodeRecord {
  String id;
  NodeAsset asset;
  std::map<String, PortValue> portValues;
};

/// A wire from an output port to an input port. Ports are named by their path below their
/// port list ("com.example.node.outcolor", or "tex0/path" for a port inside a port).
struct GraphWire {
  String sourceNode;
  String sourcePort;
  String targetNode;
  String targetPort;
  Int32 mode = 0;
};

class NodeGraph;
class GraphNode;
class GraphTransaction;

/// What a node search calls for each node it finds: true goes on, false stops, an error ends
/// the search with that error.
using NodeCollector = std::function<Result<bool>(const GraphNode&)>;

/// A reference to the root, a node, a port list or a port of a graph. Default-constructed, or
/// once its element is gone, it is invalid.
class GraphNode {
 public:
  GraphNode() = default;

  /// Whether the element is (still) in its graph.
  bool IsValid() const;
  /// The last component of the path: a node's or port's id, "<" or ">"; "" for the root.
  String GetId() const { return path_.empty() ? String() : path_.back(); }
  /// The path from the root with "/" between levels.
  String GetPath() const;

  /// The child `id`: a node of the root, a port list of a node, a port of a list or a port.
  /// An invalid reference when there is no such child.
  Result<GraphNode> FindChild(const String& id) const;
  /// Removes this node with its wires from the graph (inside a transaction).
  Error Remove() const;
  /// Wires this output port to the input port `target` (`reversed`: `target` is the source).
  Error Connect(const GraphNode& target, Int32 wireMode, bool reversed) const;
  /// Sets `attribute` of this port (kAttributeDefaultValue) to `value`, which must fit the port.
  Error SetValue(const String& attribute, const PortValue& value) const;

 private:
  friend class NodeGraph;
  friend Error FindNodesByAssetId(const std::shared_ptr<NodeGraph>& graph, const String& assetId,
                                  bool exactMatch, const NodeCollector& collector);
  GraphNode(std::weak_ptr<NodeGraph> graph, std::vector<String> path)
      : graph_(std::move(graph)), path_(std::move(path)) {}

  std::weak_ptr<NodeGraph> graph_;
  std::vector<String> path_;
};

/// The graph of a material in one node space.
class NodeGraph : public std::enable_shared_from_this<NodeGraph> {
 public:
  /// The default graph of `space`: nodes made from its assets, wired as it says.
  static std::shared_ptr<NodeGraph> MakeDefault(const NodeSpaceDescription& space);
  /// An independent copy of the committed graph.
  std::shared_ptr<NodeGraph> Clone() const;

  const String& GetNodeSpace() const { return nodeSpace_; }
  GraphNode GetRoot() { return GraphNode(weak_from_this(), {}); }

  /// Opens the graph's one transaction; an error while another is open.
  Result<GraphTransaction> BeginTransactionImpl(const DataDictionary& data);
  bool IsInTransaction() const { return pending_.has_value(); }

  /// Adds a node of `assetId` (inside a transaction). An empty `childId` lets the host choose
  /// one: the asset id's last component and a number that this graph has not used for it.
  Result<GraphNode> AddChild(const String& childId, const String& assetId);

  /// Nodes and wires as they stand (inside a transaction: with its edits so far).
  const std::vector<GraphNodeRecord>& Nodes() const { return Current().nodes; }
  const std::vector<GraphWire>& Wires() const { return Current().wires; }

 private:
  friend class GraphNode;
  friend class GraphTransaction;
  friend Error FindNodesByAssetId(const std::shared_ptr<NodeGraph>& graph, const String& assetId,
                                  bool exactMatch, const NodeCollector& collector);

  struct State {
    std::vector<GraphNodeRecord> nodes;
    std::vector<GraphWire> wires;
    std::map<String, Int32> idCounters;  // per chosen-id stem, so that no id comes back
  };

  NodeGraph(String nodeSpace, std::vector<NodeAsset> assets)
      : nodeSpace_(std::move(nodeSpace)), assets_(std::move(assets)) {}
  const State& Current() const { return pending_ ? *pending_ : committed_; }
  State* Editable() { return pending_ ? &*pending_ : nullptr; }

  String nodeSpace_;
  std::vector<NodeAsset> assets_;  // as the node space described them when the graph was made
  State committed_;
  std::optional<State> pending_;
  Int64 transactionSerial_ = 0;
};

using NodeGraphRef = std::shared_ptr<NodeGraph>;

/// A graph's open transaction. Dropped without CommitImpl, it is rolled back: the graph is as
/// it was before BeginTransactionImpl.
class GraphTransaction {
 public:
  GraphTransaction(GraphTransaction&& other) noexcept;
  GraphTransaction& operator=(GraphTransaction&& other) noexcept;
  GraphTransaction(const GraphTransaction&) = delete;
  GraphTransaction& operator=(const GraphTransaction&) = delete;
  ~GraphTransaction();

  /// Makes the edits the graph's state. With `validate`, a graph whose input port is fed by
  /// more than one wire is refused (the transaction then stays open).
  Error CommitImpl(const DataDictionary& data, bool validate);
  /// Drops the edits.
  Error RollbackImpl();

 private:
  friend class NodeGraph;
  GraphTransaction(std::weak_ptr<NodeGraph> graph, Int64 serial)
      : graph_(std::move(graph)), serial_(serial) {}
  /// The graph, when this transaction is still the open one.
  std::shared_ptr<NodeGraph> OpenGraph() const;

  std::weak_ptr<NodeGraph> graph_;
  Int64 serial_ = 0;
};

/// Calls `collector` for every node of `assetId` in `graph`, in the graph's order. The headless
/// host's assets carry no versions, so `exactMatch` makes no difference.
Error FindNodesByAssetId(const std::shared_ptr<NodeGraph>& graph, const String& assetId,
                         bool exactMatch, const NodeCollector& collector);

/// The node side of a material: its graph, in at most one node space.
class NodeMaterial {
 public:
  NodeMaterial() = default;
  /// A deep copy: the graph is copied, not shared.
  NodeMaterial(const NodeMaterial& other);
  NodeMaterial& operator=(const NodeMaterial& other);

  /// Gives the material the default graph of `nodeSpace`. An error for a node space that is
  /// not registered, or when the material has a graph already.
  Error CreateDefaultGraph(const String& nodeSpace);
  /// The material's graph in `nodeSpace`; an error when it has none there.
  Result<NodeGraphRef> GetGraph(const String& nodeSpace) const;

  /// The graph, whatever its node space; null for a material without one.
  const NodeGraph* GetAnyGraph() const { return graph_.get(); }

 private:
  NodeGraphRef graph_;
};

}  // namespace host
