// Documents and their scene elements: objects in a hierarchy with their tags, materials with
// their shaders, and the render settings with their video posts; parameters, undo, update
// messages and the host's scene events.
//
// Ownership: an element made with Alloc belongs to the caller (a unique_ptr) until it is
// inserted; from then on its owner (document, parent object, material, render settings) holds
// it, and the raw pointer that the insertion answers stays valid until the element is removed
// (Remove hands it back) or its owner is freed. Links and undo records refer to elements
// weakly: they answer null for an element that has been freed, never a dangling pointer.
// The predecessor that an insertion takes must be null or an element that still exists, as
// in the host application; an existing element outside the list counts as none.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/container.h"
#include "host/nodes.h"

namespace host {

// Element types that the host knows by name. Any other type id makes a plain element of its
// kind, which carries parameters like every other.
constexpr Int32 kObjectLight = 5102;
constexpr Int32 kObjectSky = 5105;
constexpr Int32 kObjectNull = 5140;
constexpr Int32 kObjectSphere = 5160;
constexpr Int32 kTagTexture = 5616;
constexpr Int32 kMaterialStandard = 5703;
constexpr Int32 kShaderBitmap = 5833;

// Channels of a standard material.
constexpr Int32 kChannelColor = 0;
constexpr Int32 kChannelLuminance = 1;
constexpr Int32 kChannelAlpha = 7;
constexpr Int32 kChannelSpecular = 8;

/// The message that tells an element that its settings changed.
constexpr Int32 kMessageUpdate = 5;
/// The video-post bit that switches a render effect off.
constexpr Int32 kBitVideoPostDisabled = 4;

// Editor and render visibility modes of an object.
constexpr Int32 kModeOn = 0;
constexpr Int32 kModeOff = 1;
constexpr Int32 kModeDefault = 2;  // follows the parent

enum class UndoType : Int32 { kChange = 40, kNewObject = 44 };

enum class ElementKind { kObject, kTag, kMaterial, kShader, kRenderSettings, kVideoPost };

/// One level of a parameter id: the id, and the data type and creator that describe it.
struct ParamLevel {
  Int32 id = 0;
  Int32 dataType = 0;
  Int32 creator = 0;
};

/// A parameter id of one or two levels. Parameters are told apart by their level ids alone.
class ParamId {
 public:
  ParamId(Int32 id) : first_{id}, depth_(1) {}  // NOLINT: most parameters have one level
  ParamId(ParamLevel first, ParamLevel second) : first_(first), second_(second), depth_(2) {}

  Int32 GetDepth() const { return depth_; }
  const ParamLevel& First() const { return first_; }
  const ParamLevel& Second() const { return second_; }
  /// "1110" or "12000.1000".
  std::string ToText() const;

  friend bool operator<(const ParamId& a, const ParamId& b) {
    if (a.first_.id != b.first_.id) return a.first_.id < b.first_.id;
    if (a.depth_ != b.depth_) return a.depth_ < b.depth_;
    return a.depth_ == 2 && a.second_.id < b.second_.id;
  }
  friend bool operator==(const ParamId& a, const ParamId& b) { return !(a < b) && !(b < a); }

 private:
  ParamLevel first_;
  ParamLevel second_;
  Int32 depth_;
};

/// A parameter's value: Bool, Int32, Float, vector, String, path or link.
using ParamValue = HostContainer::Value;

class Document;

/// What every scene element has: a type, a name, parameters and the messages it received.
class SceneElement {
 public:
  virtual ~SceneElement();
  SceneElement(const SceneElement&) = delete;
  SceneElement& operator=(const SceneElement&) = delete;

  ElementKind GetKind() const { return kind_; }
  Int32 GetType() const { return type_; }
  const String& GetName() const { return name_; }
  void SetName(const String& name) { name_ = name; }

  /// Writes one parameter; answers whether the write took.
  bool SetParameter(const ParamId& id, const ParamValue& value);
  /// The parameter's value, or null when it was never written.
  const ParamValue* GetParameter(const ParamId& id) const;
  const std::map<ParamId, ParamValue>& Parameters() const { return params_; }

  /// Sends `id` to the element. The headless host only counts what each element received.
  void Message(Int32 id);
  Int32 MessageCount(Int32 id) const;

  /// The document that holds the element, through its owners; null while it is outside one.
  virtual Document* GetDocument() const = 0;

 protected:
  SceneElement(ElementKind kind, Int32 type);
  /// The part of the state that every element shares: name and parameters.
  void CopyBaseState(const SceneElement& from);

 private:
  friend class BaseLink;
  friend class Document;
  friend struct ElementList;

  /// A copy of the state that a CHANGE record restores: everything but the element's place,
  /// its children and the elements it owns (tags are part of an object's state).
  virtual std::unique_ptr<SceneElement> TakeSnapshot() const = 0;
  virtual void RestoreSnapshot(const SceneElement& snapshot) = 0;
  /// Takes the element out of its owner; null when it has none.
  virtual std::unique_ptr<SceneElement> DetachFromOwner() = 0;

  ElementKind kind_;
  Int32 type_;
  String name_;
  std::map<ParamId, ParamValue> params_;
  std::map<Int32, Int32> messages_;
  std::shared_ptr<SceneElement*> anchor_;
  Int32 slot_ = -1;  // the place in the list of its owner that holds it; -1 while in none
};

class Material;
class SceneObject;

/// A tag on an object. Any tag may link a material; the texture tag is the one that does.
class Tag final : public SceneElement {
 public:
  /// A new tag of `type`; null when the host cannot make it.
  static std::unique_ptr<Tag> Alloc(Int32 type);

  SceneObject* GetObject() const { return object_; }
  void SetMaterial(const Material* material);
  Material* GetMaterial() const;
  /// Takes the tag off its object.
  std::unique_ptr<Tag> Remove();

  Document* GetDocument() const override;

 private:
  friend class SceneObject;
  explicit Tag(Int32 type) : SceneElement(ElementKind::kTag, type) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override { return Remove(); }
  std::unique_ptr<Tag> Clone() const;

  SceneObject* object_ = nullptr;
  BaseLink material_;
};

/// An object of the scene hierarchy with its tags.
class SceneObject final : public SceneElement {
 public:
  /// A new object of `type`; null when the host cannot make it.
  static std::unique_ptr<SceneObject> Alloc(Int32 type);
  ~SceneObject() override;

  SceneObject* GetUp() const { return parent_; }
  SceneObject* GetDown() const;
  SceneObject* GetNext() const;
  SceneObject* GetPred() const;
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  /// Takes the object, with its children and tags, out of its parent or document.
  std::unique_ptr<SceneObject> Remove();

  // Placement relative to the parent; the rotation is (heading, pitch, bank) in radians.
  const Vector& GetRelPos() const { return position_; }
  void SetRelPos(const Vector& v) { position_ = v; }
  const Vector& GetRelRot() const { return rotation_; }
  void SetRelRot(const Vector& v) { rotation_ = v; }
  const Vector& GetRelScale() const { return scale_; }
  void SetRelScale(const Vector& v) { scale_ = v; }

  Int32 GetEditorMode() const { return editorMode_; }
  void SetEditorMode(Int32 mode) { editorMode_ = mode; }
  Int32 GetRenderMode() const { return renderMode_; }
  void SetRenderMode(Int32 mode) { renderMode_ = mode; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  /// Attaches `tag` after `pred` (null: as the first tag) and answers it.
  Tag* InsertTag(std::unique_ptr<Tag> tag, const Tag* pred = nullptr);
  Tag* GetFirstTag() const { return tags_.empty() ? nullptr : tags_.front().get(); }
  /// The first tag of `type`, or null.
  Tag* GetTag(Int32 type) const;
  const std::vector<std::unique_ptr<Tag>>& Tags() const { return tags_; }

  Document* GetDocument() const override;

 private:
  friend class Document;
  friend class Tag;
  explicit SceneObject(Int32 type) : SceneElement(ElementKind::kObject, type) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override { return Remove(); }
  /// The list that holds the object and its siblings, or null when it is in none.
  std::vector<std::unique_ptr<SceneObject>>* Siblings() const;

  SceneObject* parent_ = nullptr;
  Document* document_ = nullptr;  // set for top-level objects only
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Tag>> tags_;
  Vector position_;
  Vector rotation_;
  Vector scale_{1.0, 1.0, 1.0};
  Int32 editorMode_ = kModeDefault;
  Int32 renderMode_ = kModeDefault;
  bool enabled_ = true;
};

/// A shader, owned by the material it is inserted into.
class Shader final : public SceneElement {
 public:
  /// A new shader of `type`; null when the host cannot make it.
  static std::unique_ptr<Shader> Alloc(Int32 type);

  HostContainer& GetSettings() { return settings_; }
  const HostContainer& GetSettings() const { return settings_; }
  Material* GetMaterial() const { return material_; }
  std::unique_ptr<Shader> Remove();

  Document* GetDocument() const override;

 private:
  friend class Material;
  explicit Shader(Int32 type) : SceneElement(ElementKind::kShader, type) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override { return Remove(); }

  Material* material_ = nullptr;
  HostContainer settings_;
};

/// A material: channels switched on and off by number, a settings container whose entries may
/// link the material's shaders, parameters, and for a node material its node graph.
class Material final : public SceneElement {
 public:
  /// A new material of `type`; null when the host cannot make it.
  static std::unique_ptr<Material> Alloc(Int32 type);

  void SetChannelState(Int32 channel, bool on) { channels_[channel] = on; }
  /// Channels that were switched, in channel order; the others keep the host's default.
  const std::map<Int32, bool>& Channels() const { return channels_; }

  HostContainer& GetSettings() { return settings_; }
  const HostContainer& GetSettings() const { return settings_; }

  /// Hands `shader` to the material, behind the shaders it has, and answers it.
  Shader* InsertShader(std::unique_ptr<Shader> shader);
  const std::vector<std::unique_ptr<Shader>>& Shaders() const { return shaders_; }
  /// The position of `shader` among the material's shaders, or -1.
  Int32 IndexOfShader(const SceneElement* shader) const;

  /// The material's node side: empty until a default graph is made for a node space.
  NodeMaterial& GetNodeMaterial() { return nodes_; }
  const NodeMaterial& GetNodeMaterial() const { return nodes_; }

  /// Asks the host to rebuild the material's preview and render data; counted.
  void Update(bool preview, bool renderData);
  Int32 UpdateCount() const { return updates_; }

  /// Takes the material out of its document.
  std::unique_ptr<Material> Remove();
  Document* GetDocument() const override { return document_; }

 private:
  friend class Document;
  friend class Shader;
  explicit Material(Int32 type) : SceneElement(ElementKind::kMaterial, type) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override { return Remove(); }

  Document* document_ = nullptr;
  std::map<Int32, bool> channels_;
  HostContainer settings_;
  std::vector<std::unique_ptr<Shader>> shaders_;
  NodeMaterial nodes_;
  Int32 updates_ = 0;
};

class RenderSettings;

/// A render effect of the render settings; its bits switch it (kBitVideoPostDisabled).
class VideoPost final : public SceneElement {
 public:
  /// A new video post of `type`; null when the host cannot make it.
  static std::unique_ptr<VideoPost> Alloc(Int32 type);

  bool GetBit(Int32 bit) const { return (bits_ & bit) != 0; }
  void SetBit(Int32 bit) { bits_ |= bit; }
  void DelBit(Int32 bit) { bits_ &= ~bit; }
  Int32 GetAllBits() const { return bits_; }

  VideoPost* GetNext() const;
  RenderSettings* GetRenderSettings() const { return settings_; }
  std::unique_ptr<VideoPost> Remove();

  Document* GetDocument() const override;

 private:
  friend class RenderSettings;
  explicit VideoPost(Int32 type) : SceneElement(ElementKind::kVideoPost, type) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override { return Remove(); }

  RenderSettings* settings_ = nullptr;
  Int32 bits_ = 0;
};

/// A document's render settings: a settings container and the list of video posts.
class RenderSettings final : public SceneElement {
 public:
  /// New, empty render settings; null when the host cannot make them.
  static std::unique_ptr<RenderSettings> Alloc();

  /// A copy of the settings container.
  HostContainer GetData() const { return settings_; }
  /// Writes `data` into the settings: merged into them, or in their place.
  void SetData(const HostContainer& data, bool merge);
  const HostContainer& GetSettings() const { return settings_; }

  /// Inserts `videoPost` after `pred` (null: as the first) and answers it.
  VideoPost* InsertVideoPost(std::unique_ptr<VideoPost> videoPost, const VideoPost* pred = nullptr);
  VideoPost* GetFirstVideoPost() const;
  const std::vector<std::unique_ptr<VideoPost>>& VideoPosts() const { return videoPosts_; }

  Document* GetDocument() const override { return document_; }

 private:
  friend class Document;
  friend class VideoPost;
  RenderSettings() : SceneElement(ElementKind::kRenderSettings, kType) {}
  std::unique_ptr<SceneElement> TakeSnapshot() const override;
  void RestoreSnapshot(const SceneElement& snapshot) override;
  std::unique_ptr<SceneElement> DetachFromOwner() override;

  static constexpr Int32 kType = 0;  // render settings are not made by type
  Document* document_ = nullptr;
  HostContainer settings_;
  std::vector<std::unique_ptr<VideoPost>> videoPosts_;
};

/// One undo record as the undo stack shows it.
struct UndoRecord {
  UndoType type = UndoType::kChange;
  BaseLink element;  // null once the element is freed
  ElementKind kind = ElementKind::kObject;
  Int32 elementType = 0;
  String elementName;                      // the name when the record was made
  std::unique_ptr<SceneElement> snapshot;  // CHANGE: the state before the change
};

/// One undo group: what a single undo takes back.
struct UndoGroup {
  std::vector<UndoRecord> records;
};

/// A scene: top-level objects, materials, the active render settings, and the undo stack.
class Document {
 public:
  /// A new, empty document with fresh render settings; null when the host cannot make it.
  static std::unique_ptr<Document> Alloc();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Objects.
  SceneObject* GetFirstObject() const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  /// Inserts `object` under `parent` (null: at the top level) after `pred` (null, or no child
  /// of `parent`: as the first) and answers it.
  SceneObject* InsertObject(std::unique_ptr<SceneObject> object, SceneObject* parent,
                            const SceneObject* pred);
  /// The first object named exactly `name`, depth first, or null.
  SceneObject* SearchObject(const String& name) const;

  // Materials.
  const std::vector<std::unique_ptr<Material>>& Materials() const { return materials_; }
  /// Inserts `material` after `pred` (null: at the head of the list) and answers it. Names
  /// need not be unique.
  Material* InsertMaterial(std::unique_ptr<Material> material, const Material* pred = nullptr);
  /// The first material named exactly `name`, or null.
  Material* SearchMaterial(const String& name) const;
  /// The position of `material` in the material list, or -1.
  Int32 IndexOfMaterial(const Material* material) const;

  // Render settings.
  /// The active render settings, or null when the document has none.
  RenderSettings* GetActiveRenderSettings() const { return renderSettings_.get(); }
  /// Gives the document `settings` as its render settings (null: none).
  void SetActiveRenderSettings(std::unique_ptr<RenderSettings> settings);

  // Undo. Records are taken only inside a group and only for elements of this document.
  /// Opens a group; a group opened inside an open one joins it.
  void StartUndo();
  /// NEWOBJ after an insertion, CHANGE before a change. Answers whether it was recorded.
  bool AddUndo(UndoType type, SceneElement* element);
  /// Closes the group; a group without records is dropped.
  void EndUndo();
  /// Takes back the last closed group: NEWOBJ removes and frees its element, CHANGE restores
  /// the state before the change. Records of elements that are gone or no longer in this
  /// document are passed over. Answers false when there is nothing to undo.
  bool DoUndo();
  bool IsUndoOpen() const { return undoDepth_ > 0; }
  const std::vector<UndoGroup>& UndoStack() const { return undoStack_; }

 private:
  friend class Material;
  friend class RenderSettings;
  friend class SceneObject;
  Document() = default;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::unique_ptr<RenderSettings> renderSettings_;
  std::vector<UndoGroup> undoStack_;
  UndoGroup openGroup_;
  Int32 undoDepth_ = 0;
};

// The host's active document; a session may have none.
Document* GetActiveDocument();
/// Makes `document` the active one (null: none); the host owns it and frees the one before.
void SetActiveDocument(std::unique_ptr<Document> document);

/// Tells the host that the scene changed, so that it redraws (EVENT NONE). Counted.
void EventAdd();
Int32 EventCount();
/// The host's refresh after the render engine of the render settings changed. Counted.
void RefreshInterface();
Int32 RefreshCount();
/// Sets the event and refresh counts back to 0.
void ResetSceneCounters();

/// The number of scene elements alive in the process (made and not yet freed).
Int64 LiveElementCount();

/// The host's name for a known element type ("null", "texture tag", ...), or "" for others.
const char* TypeName(ElementKind kind, Int32 type);

}  // namespace host
