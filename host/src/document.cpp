/*
 * Models a scene: a document owns top-level objects, materials and one active render settings;
 * objects own child objects and tags, materials own shaders and render settings own video posts,
 * each kept as owning pointers in ordered lists that ElementList maintains. Every element carries
 * a shared anchor that its destructor clears, so a BaseLink holding that anchor finds null once
 * the element is freed; undo records and tag material links rely on this. Undo blocks open with
 * StartUndo, gather records and snapshots through AddUndo, close at the outermost EndUndo and are
 * replayed backwards by DoUndo. While a SceneLoading object lives, allocations and parameter
 * writes are never refused.
 */
#include "host/document.h"

#include <algorithm>
#include <iterator>

#include "host/faults.h"
#include "host/registry.h"
#include "loading.h"

namespace host {
namespace {

// Elements constructed minus elements destroyed, of every kind.
Int64 g_liveElements = 0;
Int32 g_events = 0;
Int32 g_refreshes = 0;
// Owns the active document; replacing it frees the previous one.
std::unique_ptr<Document> g_activeDocument;

Int32 g_sceneLoads = 0;

// Allocation is refused only outside scene loading, and then only when faults::ShouldFail says so
// for this type.
bool CannotMake(Int32 type) {
  return !internal::SceneLoading::Active() &&
         faults::ShouldFail(faults::Fault::kElementAlloc, type);
}

}  // namespace

// The lists that hold elements (an object's siblings, tags, shaders, materials, video posts)
// keep each element's place in the element itself, so that finding an element's neighbour
// costs one look instead of a search: a walk over n siblings stays linear. Every change of
// a list goes through here and renumbers the places behind the change.
struct ElementList {
  // The place of `element` in `list`, or -1 when the list does not hold it.
  template <typename T>
  static Int32 IndexOf(const std::vector<std::unique_ptr<T>>& list, const SceneElement* element) {
    if (!element) return -1;
    const Int32 slot = element->slot_;
    // The slot counts only if the list really holds this element there, so an element of another
    // list, or one taken out with slot -1, gives -1.
    return slot >= 0 && static_cast<size_t>(slot) < list.size() &&
                   list[static_cast<size_t>(slot)].get() == element
               ? slot
               : -1;
  }

  // Takes `element` out of `list` and hands it back; null when the list does not hold it.
  template <typename T>
  static std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* element) {
    const Int32 at = IndexOf(list, element);
    if (at < 0) return nullptr;
    std::unique_ptr<T> taken = std::move(list[static_cast<size_t>(at)]);
    list.erase(list.begin() + at);
    // An element outside any list carries slot -1, so IndexOf can't match it later by a stale
    // number.
    taken->slot_ = -1;
    // Elements behind the gap moved one place forward: taking B from [A,B,C] leaves C at slot 1.
    Renumber(list, at);
    return taken;
  }

  // Puts `element` into `list` behind `pred`, or at the front when `pred` is not in the list.
  template <typename T>
  static T* PutIn(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> element,
                  const T* pred) {
    T* raw = element.get();
    // A null or foreign `pred` gives -1, so the element goes in at 0; with [A,B,C] and pred B it
    // goes in at 2 and C moves to 3.
    const Int32 at = IndexOf(list, pred) + 1;
    list.insert(list.begin() + at, std::move(element));
    Renumber(list, at);
    return raw;
  }

  template <typename T>
  static T* Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> element) {
    // On an empty list pred is null, so the element goes to the front, the only place there is.
    return PutIn(list, std::move(element), list.empty() ? nullptr : list.back().get());
  }

  // The element `offset` places after (or before) `element` in `list`, or null.
  template <typename T>
  static T* Neighbour(const std::vector<std::unique_ptr<T>>* list, const SceneElement* element,
                      Int32 offset) {
    if (!list) return nullptr;
    const Int32 at = IndexOf(*list, element);
    if (at < 0) return nullptr;
    // Computed in Int64 so a large offset can't overflow; a step before the first or past the last
    // element gives null.
    const Int64 to = static_cast<Int64>(at) + offset;
    if (to < 0 || to >= static_cast<Int64>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(to)].get();
  }

 private:
  template <typename T>
  static void Renumber(std::vector<std::unique_ptr<T>>& list, Int32 from) {
    // Slots before `from` are unchanged, so each edit renumbers only the tail.
    for (size_t i = static_cast<size_t>(from); i < list.size(); ++i) {
      list[i]->slot_ = static_cast<Int32>(i);
    }
  }
};

internal::SceneLoading::SceneLoading() {
  ++g_sceneLoads;
}
internal::SceneLoading::~SceneLoading() {
  --g_sceneLoads;
}
// Loads nest, so loading stays active until the outermost SceneLoading is destroyed.
bool internal::SceneLoading::Active() {
  return g_sceneLoads > 0;
}

// ---- ParamId

std::string ParamId::ToText() const {
  // Appended piece by piece: GCC 12 at -O3 raises a false -Wrestrict inside the standard
  // library for a literal plus a temporary string ("." + std::to_string(...)).
  std::string text = std::to_string(first_.id);
  // Depth 2 gives "first.second", so ids 5 and 3 give "5.3"; otherwise only the first id is
  // written.
  if (depth_ == 2) {
    text += '.';
    text += std::to_string(second_.id);
  }
  return text;
}

// ---- BaseLink

BaseLink::BaseLink(const SceneElement* element) : anchor_(element ? element->anchor_ : nullptr) {}

// ---- SceneElement

SceneElement::SceneElement(ElementKind kind, Int32 type)
    : kind_(kind), type_(type), anchor_(std::make_shared<SceneElement*>(this)) {
  // The anchor points back at this element; each BaseLink made from it shares the same anchor.
  ++g_liveElements;
}

// Clearing the anchor here makes every link made from this element read null, though the links
// still hold the anchor.
SceneElement::~SceneElement() {
  *anchor_ = nullptr;
  --g_liveElements;
}

// Copies only the name and parameters; each subclass copies its own fields after calling this.
void SceneElement::CopyBaseState(const SceneElement& from) {
  name_ = from.name_;
  params_ = from.params_;
}

// Outside loading, a write is refused when faults::ShouldFail fires for the first id or the
// plug-in rejects the value; an accepted write replaces any earlier value.
bool SceneElement::SetParameter(const ParamId& id, const ParamValue& value) {
  // A loaded scene gets back what was saved; refusals are for the writes of plug-ins.
  if (!internal::SceneLoading::Active() &&
      (faults::ShouldFail(faults::Fault::kParameterWrite, id.First().id) ||
       !PluginAcceptsParameter(kind_, type_, id, value))) {
    return false;
  }
  params_.insert_or_assign(id, value);
  return true;
}

const ParamValue* SceneElement::GetParameter(const ParamId& id) const {
  const auto it = params_.find(id);
  return it == params_.end() ? nullptr : &it->second;
}

void SceneElement::Message(Int32 id) {
  // Counts each message id; MessageCount gives 0 for an id never sent.
  ++messages_[id];
}

Int32 SceneElement::MessageCount(Int32 id) const {
  const auto it = messages_.find(id);
  return it == messages_.end() ? 0 : it->second;
}

// ---- Tag

std::unique_ptr<Tag> Tag::Alloc(Int32 type) {
  if (CannotMake(type)) return nullptr;
  return std::unique_ptr<Tag>(new Tag(type));
}

void Tag::SetMaterial(const Material* material) {
  // The tag holds the material through its anchor and does not own it.
  material_ = BaseLink(material);
}

Material* Tag::GetMaterial() const {
  return material_.GetAs<Material>();
}

std::unique_ptr<Tag> Tag::Remove() {
  // A tag on no object has nothing to leave and returns null.
  if (!object_) return nullptr;
  std::unique_ptr<Tag> taken = ElementList::TakeOut(object_->tags_, this);
  object_ = nullptr;
  return taken;
}

Document* Tag::GetDocument() const {
  return object_ ? object_->GetDocument() : nullptr;
}

// The clone links the same material and sits on no object until inserted.
std::unique_ptr<Tag> Tag::Clone() const {
  std::unique_ptr<Tag> copy(new Tag(GetType()));
  copy->CopyBaseState(*this);
  copy->material_ = material_;
  return copy;
}

std::unique_ptr<SceneElement> Tag::TakeSnapshot() const {
  return Clone();
}

// `snapshot` must be a Tag made by TakeSnapshot; static_cast checks nothing.
void Tag::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const Tag&>(snapshot);
  CopyBaseState(from);
  material_ = from.material_;
}

// ---- SceneObject

std::unique_ptr<SceneObject> SceneObject::Alloc(Int32 type) {
  if (CannotMake(type)) return nullptr;
  return std::unique_ptr<SceneObject>(new SceneObject(type));
}

SceneObject::~SceneObject() = default;

// Children live in their parent's list and top-level objects in the document's; an object in
// neither has no siblings.
std::vector<std::unique_ptr<SceneObject>>* SceneObject::Siblings() const {
  if (parent_) return &parent_->children_;
  if (document_) return &document_->objects_;
  return nullptr;
}

SceneObject* SceneObject::GetDown() const {
  return children_.empty() ? nullptr : children_.front().get();
}

// Through slot_, finding the next sibling is one look rather than a search.
SceneObject* SceneObject::GetNext() const {
  return ElementList::Neighbour(Siblings(), this, 1);
}

SceneObject* SceneObject::GetPred() const {
  return ElementList::Neighbour(Siblings(), this, -1);
}

// Clears both owner pointers, so afterwards the object reports no document and no siblings.
std::unique_ptr<SceneObject> SceneObject::Remove() {
  auto* list = Siblings();
  if (!list) return nullptr;
  std::unique_ptr<SceneObject> taken = ElementList::TakeOut(*list, this);
  parent_ = nullptr;
  document_ = nullptr;
  return taken;
}

Tag* SceneObject::InsertTag(std::unique_ptr<Tag> tag, const Tag* pred) {
  if (!tag) return nullptr;
  // Clears any owner the tag still names, so only this object will claim it.
  tag->Remove();
  tag->object_ = this;
  // A null `pred`, or one not among this object's tags, puts the tag first.
  return ElementList::PutIn(tags_, std::move(tag), pred);
}

Tag* SceneObject::GetTag(Int32 type) const {
  // The first tag of the type in list order wins.
  for (const auto& tag : tags_) {
    if (tag->GetType() == type) return tag.get();
  }
  return nullptr;
}

Document* SceneObject::GetDocument() const {
  // Only a top-level object records its document, so the walk climbs to the root.
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->document_;
}

std::unique_ptr<SceneElement> SceneObject::TakeSnapshot() const {
  // Tags are snapshotted as clones but child objects are not, so undoing a change leaves the
  // hierarchy below as it is.
  std::unique_ptr<SceneObject> copy(new SceneObject(GetType()));
  copy->CopyBaseState(*this);
  copy->position_ = position_;
  copy->rotation_ = rotation_;
  copy->scale_ = scale_;
  copy->editorMode_ = editorMode_;
  copy->renderMode_ = renderMode_;
  copy->enabled_ = enabled_;
  for (const auto& tag : tags_) {
    std::unique_ptr<Tag> clone = tag->Clone();
    clone->object_ = copy.get();
    ElementList::Append(copy->tags_, std::move(clone));
  }
  return copy;
}

void SceneObject::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const SceneObject&>(snapshot);
  CopyBaseState(from);
  position_ = from.position_;
  rotation_ = from.rotation_;
  scale_ = from.scale_;
  editorMode_ = from.editorMode_;
  renderMode_ = from.renderMode_;
  enabled_ = from.enabled_;
  // The tags come back as they were; tags added since are freed.
  tags_.clear();
  // Each clone is a new Tag, so Tag pointers held before the restore point at freed tags and links
  // to them read null.
  for (const auto& tag : from.tags_) {
    std::unique_ptr<Tag> clone = tag->Clone();
    clone->object_ = this;
    ElementList::Append(tags_, std::move(clone));
  }
}

// ---- Shader

std::unique_ptr<Shader> Shader::Alloc(Int32 type) {
  if (CannotMake(type)) return nullptr;
  return std::unique_ptr<Shader>(new Shader(type));
}

std::unique_ptr<Shader> Shader::Remove() {
  if (!material_) return nullptr;
  std::unique_ptr<Shader> taken = ElementList::TakeOut(material_->shaders_, this);
  material_ = nullptr;
  return taken;
}

Document* Shader::GetDocument() const {
  return material_ ? material_->GetDocument() : nullptr;
}

std::unique_ptr<SceneElement> Shader::TakeSnapshot() const {
  std::unique_ptr<Shader> copy(new Shader(GetType()));
  copy->CopyBaseState(*this);
  copy->settings_ = settings_;
  return copy;
}

void Shader::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const Shader&>(snapshot);
  CopyBaseState(from);
  settings_ = from.settings_;
}

// ---- Material

std::unique_ptr<Material> Material::Alloc(Int32 type) {
  if (CannotMake(type)) return nullptr;
  return std::unique_ptr<Material>(new Material(type));
}

Shader* Material::InsertShader(std::unique_ptr<Shader> shader) {
  if (!shader) return nullptr;
  // Clears any material the shader still names before taking it; shaders are always appended.
  shader->Remove();
  shader->material_ = this;
  return ElementList::Append(shaders_, std::move(shader));
}

Int32 Material::IndexOfShader(const SceneElement* shader) const {
  return ElementList::IndexOf(shaders_, shader);
}

// Only counts updates; the flags are ignored.
void Material::Update(bool, bool) {
  ++updates_;
}

std::unique_ptr<Material> Material::Remove() {
  // A material with no document is in no list and has nothing to leave.
  if (!document_) return nullptr;
  std::unique_ptr<Material> taken = ElementList::TakeOut(document_->materials_, this);
  document_ = nullptr;
  return taken;
}

std::unique_ptr<SceneElement> Material::TakeSnapshot() const {
  std::unique_ptr<Material> copy(new Material(GetType()));
  copy->CopyBaseState(*this);
  copy->channels_ = channels_;
  copy->settings_ = settings_;
  copy->nodes_ = nodes_;
  return copy;
}

void Material::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const Material&>(snapshot);
  CopyBaseState(from);
  channels_ = from.channels_;
  settings_ = from.settings_;
  nodes_ = from.nodes_;
}

// ---- VideoPost

std::unique_ptr<VideoPost> VideoPost::Alloc(Int32 type) {
  if (CannotMake(type)) return nullptr;
  return std::unique_ptr<VideoPost>(new VideoPost(type));
}

VideoPost* VideoPost::GetNext() const {
  // A video post outside any render settings has no next.
  return settings_ ? ElementList::Neighbour(&settings_->videoPosts_, this, 1) : nullptr;
}

std::unique_ptr<VideoPost> VideoPost::Remove() {
  if (!settings_) return nullptr;
  std::unique_ptr<VideoPost> taken = ElementList::TakeOut(settings_->videoPosts_, this);
  settings_ = nullptr;
  return taken;
}

Document* VideoPost::GetDocument() const {
  return settings_ ? settings_->GetDocument() : nullptr;
}

std::unique_ptr<SceneElement> VideoPost::TakeSnapshot() const {
  std::unique_ptr<VideoPost> copy(new VideoPost(GetType()));
  copy->CopyBaseState(*this);
  copy->bits_ = bits_;
  return copy;
}

void VideoPost::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const VideoPost&>(snapshot);
  CopyBaseState(from);
  bits_ = from.bits_;
}

// ---- RenderSettings

std::unique_ptr<RenderSettings> RenderSettings::Alloc() {
  // Unlike the other Alloc functions, this one is never refused.
  return std::unique_ptr<RenderSettings>(new RenderSettings());
}

void RenderSettings::SetData(const HostContainer& data, bool merge) {
  // Merging keeps keys that `data` lacks; without merge, `data` replaces everything.
  if (merge) {
    settings_.MergeFrom(data);
  } else {
    settings_ = data;
  }
}

VideoPost* RenderSettings::InsertVideoPost(std::unique_ptr<VideoPost> videoPost,
                                           const VideoPost* pred) {
  if (!videoPost) return nullptr;
  videoPost->Remove();
  videoPost->settings_ = this;
  return ElementList::PutIn(videoPosts_, std::move(videoPost), pred);
}

VideoPost* RenderSettings::GetFirstVideoPost() const {
  return videoPosts_.empty() ? nullptr : videoPosts_.front().get();
}

std::unique_ptr<SceneElement> RenderSettings::TakeSnapshot() const {
  std::unique_ptr<RenderSettings> copy(new RenderSettings());
  copy->CopyBaseState(*this);
  copy->settings_ = settings_;
  return copy;
}

void RenderSettings::RestoreSnapshot(const SceneElement& snapshot) {
  const auto& from = static_cast<const RenderSettings&>(snapshot);
  CopyBaseState(from);
  settings_ = from.settings_;
}

std::unique_ptr<SceneElement> RenderSettings::DetachFromOwner() {
  Document* document = document_;
  // Only the document's active settings can be taken out; any other render settings return null.
  if (!document || document->renderSettings_.get() != this) return nullptr;
  document_ = nullptr;
  // Ownership passes to the caller, leaving the document with no render settings.
  return std::move(document->renderSettings_);
}

// ---- Document

std::unique_ptr<Document> Document::Alloc() {
  std::unique_ptr<Document> document(new Document());
  // Each new document starts with render settings of its own.
  document->SetActiveRenderSettings(RenderSettings::Alloc());
  return document;
}

Document::~Document() = default;

SceneObject* Document::GetFirstObject() const {
  return objects_.empty() ? nullptr : objects_.front().get();
}

SceneObject* Document::InsertObject(std::unique_ptr<SceneObject> object, SceneObject* parent,
                                    const SceneObject* pred) {
  if (!object) return nullptr;
  object->Remove();
  // A child records only its parent; only top-level objects record the document.
  object->parent_ = parent;
  object->document_ = parent ? nullptr : this;
  return ElementList::PutIn(parent ? parent->children_ : objects_, std::move(object), pred);
}

namespace {

// Depth first: an object is checked before its children and its children before its next sibling;
// the first match wins.
SceneObject* SearchBelow(const std::vector<std::unique_ptr<SceneObject>>& list,
                         const String& name) {
  for (const auto& object : list) {
    if (object->GetName() == name) return object.get();
    if (SceneObject* found = SearchBelow(object->Children(), name)) return found;
  }
  return nullptr;
}

}  // namespace

SceneObject* Document::SearchObject(const String& name) const {
  return SearchBelow(objects_, name);
}

Material* Document::InsertMaterial(std::unique_ptr<Material> material, const Material* pred) {
  if (!material) return nullptr;
  material->Remove();
  material->document_ = this;
  return ElementList::PutIn(materials_, std::move(material), pred);
}

Material* Document::SearchMaterial(const String& name) const {
  for (const auto& material : materials_) {
    if (material->GetName() == name) return material.get();
  }
  return nullptr;
}

Int32 Document::IndexOfMaterial(const Material* material) const {
  return ElementList::IndexOf(materials_, material);
}

void Document::SetActiveRenderSettings(std::unique_ptr<RenderSettings> settings) {
  // Any previous settings are freed by the move.
  if (settings) settings->document_ = this;
  renderSettings_ = std::move(settings);
}

void Document::StartUndo() {
  // Undo blocks nest; only the outermost EndUndo closes the group.
  ++undoDepth_;
}

bool Document::AddUndo(UndoType type, SceneElement* element) {
  // Records are taken only inside an open block and only for elements in this document.
  if (undoDepth_ == 0 || !element || element->GetDocument() != this) return false;
  UndoRecord record;
  record.type = type;
  // The element is held by link, so DoUndo can tell if it was freed in between.
  record.element = BaseLink(element);
  record.kind = element->GetKind();
  record.elementType = element->GetType();
  record.elementName = element->GetName();
  // Only a change needs the old state; a new-object record is undone by detaching the element.
  if (type == UndoType::kChange) record.snapshot = element->TakeSnapshot();
  openGroup_.records.push_back(std::move(record));
  return true;
}

void Document::EndUndo() {
  // With two StartUndo calls and one EndUndo the depth falls to 1 and nothing is pushed; an
  // EndUndo at depth 0 does nothing.
  if (undoDepth_ == 0 || --undoDepth_ > 0) return;
  // A block without records leaves no undo step.
  if (!openGroup_.records.empty()) undoStack_.push_back(std::move(openGroup_));
  openGroup_ = UndoGroup();
}

bool Document::DoUndo() {
  if (undoStack_.empty()) return false;
  UndoGroup group = std::move(undoStack_.back());
  undoStack_.pop_back();
  // Records are undone newest first, so several changes of one element end at its oldest snapshot.
  for (auto record = group.records.rbegin(); record != group.records.rend(); ++record) {
    SceneElement* element = record->element.Get();
    // Elements freed or moved out of this document since are skipped; the group still counts as
    // undone and true is returned.
    if (!element || element->GetDocument() != this) continue;
    if (record->type == UndoType::kNewObject) {
      element->DetachFromOwner();  // freed at the end of the statement
    } else if (record->snapshot) {
      element->RestoreSnapshot(*record->snapshot);
    }
  }
  return true;
}

// ---- The host's session

Document* GetActiveDocument() {
  return g_activeDocument.get();
}

void SetActiveDocument(std::unique_ptr<Document> document) {
  g_activeDocument = std::move(document);
}

void EventAdd() {
  ++g_events;
}
Int32 EventCount() {
  return g_events;
}
void RefreshInterface() {
  ++g_refreshes;
}
Int32 RefreshCount() {
  return g_refreshes;
}

void ResetSceneCounters() {
  // Only these two counters are reset; the live element count keeps following constructions and
  // destructions.
  g_events = 0;
  g_refreshes = 0;
}

Int64 LiveElementCount() {
  return g_liveElements;
}

const char* TypeName(ElementKind kind, Int32 type) {
  struct Known {
    ElementKind kind;
    Int32 type;
    const char* name;
  };
  static constexpr Known kKnown[] = {
      {ElementKind::kObject, kObjectLight, "light"},
      {ElementKind::kObject, kObjectSky, "sky"},
      {ElementKind::kObject, kObjectNull, "null"},
      {ElementKind::kObject, kObjectSphere, "sphere"},
      {ElementKind::kTag, kTagTexture, "texture tag"},
      {ElementKind::kTag, 5637, "compositing tag"},
      {ElementKind::kMaterial, kMaterialStandard, "standard material"},
      {ElementKind::kShader, kShaderBitmap, "bitmap shader"},
      {ElementKind::kVideoPost, 1021096, "global illumination"},
      {ElementKind::kObject, 1036751, "Redshift light"},
      {ElementKind::kVideoPost, 1036219, "Redshift"},
  };
  // Matches kind and type together; a pair not in the table gives an empty name.
  for (const Known& known : kKnown) {
    if (known.kind == kind && known.type == type) return known.name;
  }
  return "";
}

}  // namespace host
