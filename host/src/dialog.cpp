/*
 * Keeps a dialog's gadgets in an ordered map that allows equal ids, so one id can appear under
 * several parents; each group lists its members' ids, while the root keeps its own list. AddGadget
 * places gadgets in the current group, which LayoutFlushGroup and group removal move, and
 * BuildNodes does the same recursively for a loaded resource. Values live in a variant of Int32,
 * Float or String, and the getters convert between them. User areas are bound through HostBind and
 * unbound whenever their gadget, the layout or the dialog goes away. Menus are built into a
 * pending list that MenuFinished publishes.
 */
#include "host/dialog.h"

#include <algorithm>
#include <cmath>

#include "host/console.h"
#include "host/resource.h"
#include "host/userarea.h"

namespace host {
namespace {

// Only groups and tab groups keep a members list, so every other kind is refused as a parent.
bool HoldsGadgets(GadgetKind kind) {
  return kind == GadgetKind::kGroup || kind == GadgetKind::kTabGroup;
}

// Collects the ids of `nodes` and everything they hold.
void CollectIds(const std::vector<LayoutNode>& nodes, std::vector<Int32>& ids) {
  for (const LayoutNode& node : nodes) {
    // Anonymous nodes are skipped because BuildNodes gives them fresh ids; item ids are collected
    // too, so they are checked against gadget ids as well.
    if (!node.anonymous) ids.push_back(node.id);
    for (const auto& item : node.items) ids.push_back(item.first);
    CollectIds(node.gadgets, ids);
  }
}

}  // namespace

GeDialog::~GeDialog() {
  // A window that goes with its dialog is gone without a close request.
  MarkClosed();
  // After closing, every bound user area is unbound so none keeps a pointer to this dialog once it
  // is freed.
  for (auto& [id, gadget] : gadgets_) {
    if (gadget.userArea != nullptr) gadget.userArea->HostBind(nullptr, 0, 0);
  }
}

// The root group is not a gadget, so its members live apart; for any other id the first gadget
// with that id that holds gadgets is taken, and null means the id names no group.
std::vector<Int32>* GeDialog::MembersOf(Int32 group) {
  if (group == kRootGroup) return &rootMembers_;
  Gadget* gadget = FindGadgetWhere(group, [](const Gadget& g) { return HoldsGadgets(g.kind); });
  return gadget != nullptr ? &gadget->members : nullptr;
}

// Scans every gadget sharing the id in map order and returns the first one `accept` takes, or
// null.
template <typename Accept>
Gadget* GeDialog::FindGadgetWhere(Int32 id, Accept accept) {
  const auto [first, last] = gadgets_.equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (accept(it->second)) return &it->second;
  }
  return nullptr;
}

Gadget* GeDialog::FindGadgetIn(Int32 id, Int32 parent) {
  return FindGadgetWhere(id, [parent](const Gadget& g) { return g.parent == parent; });
}

bool GeDialog::AddGadgetTo(Int32 parent, GadgetKind kind, Int32 id, const String& label) {
  // An id may repeat under different parents but not twice under the same one, and the root's id
  // is never a gadget.
  if (id == kRootGroup || FindGadgetIn(id, parent) != nullptr) return false;
  std::vector<Int32>* members = MembersOf(parent);
  // Adding fails when `parent` names no group.
  if (members == nullptr) return false;
  Gadget gadget;
  gadget.id = id;
  gadget.kind = kind;
  gadget.label = label;
  gadget.parent = parent;
  // Edit numbers start as Float 0 and the text kinds as an empty String, so the getters convert
  // from the matching type; other kinds keep the Gadget default.
  if (kind == GadgetKind::kEditNumber) gadget.value = Float{0.0};
  if (kind == GadgetKind::kEditText || kind == GadgetKind::kStaticText ||
      kind == GadgetKind::kStatusLine) {
    gadget.value = String();
  }
  gadgets_.emplace(id, std::move(gadget));
  members->push_back(id);
  return true;
}

bool GeDialog::AddGadget(GadgetKind kind, Int32 id, const String& label) {
  return AddGadgetTo(currentGroup_, kind, id, label);
}

bool GeDialog::AddCustomGui(Int32 id, Int32 type, const String& name, Int32 layoutFlags,
                            Int32 minWidth, Int32 minHeight, const HostContainer& settings) {
  if (!AddGadget(GadgetKind::kCustomGui, id, name)) return false;
  // Cannot be null: AddGadget has just added this id under the current group.
  Gadget* gadget = FindGadgetIn(id, currentGroup_);
  gadget->customGuiType = type;
  gadget->layoutFlags = layoutFlags;
  gadget->minWidth = minWidth;
  gadget->minHeight = minHeight;
  gadget->customGui = CustomGui::Make(type, settings);
  return true;
}

bool GeDialog::AddChild(Int32 id, Int32 childId, const String& text) {
  // Works on the first gadget with the id, whatever its parent.
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->children.emplace_back(childId, text);
  return true;
}

bool GeDialog::FreeChildren(Int32 id) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->children.clear();
  return true;
}

void GeDialog::RemoveGadget(Int32 id, Int32 parent) {
  // Only the gadget with this id under `parent` is removed; its members go first, depth first,
  // each removed under this gadget's id.
  const auto [first, last] = gadgets_.equal_range(id);
  for (auto it = first; it != last; ++it) {
    Gadget& gadget = it->second;
    if (gadget.parent != parent) continue;
    // Read before the erase below frees the gadget.
    const bool holdsGadgets = HoldsGadgets(gadget.kind);
    for (Int32 member : std::vector<Int32>(gadget.members)) RemoveGadget(member, id);
    // The user area is unbound so it doesn't keep pointing at a gadget that is gone.
    if (gadget.userArea != nullptr) gadget.userArea->HostBind(nullptr, 0, 0);
    // Only a group can be the current one; a thumbnail sharing its id leaves it so.
    if (holdsGadgets && currentGroup_ == id) currentGroup_ = kRootGroup;
    // Returns after the first match, so a gadget with this id under another parent stays.
    gadgets_.erase(it);
    return;
  }
}

// Empties a group and makes it current, so the next AddGadget calls refill it; fails for an id
// that names no group.
bool GeDialog::LayoutFlushGroup(Int32 id) {
  std::vector<Int32>* members = MembersOf(id);
  if (members == nullptr) return false;
  const std::vector<Int32> removed = std::move(*members);
  // A moved-from vector is valid but not surely empty, so it is cleared before new members can be
  // added.
  members->clear();
  for (Int32 member : removed) RemoveGadget(member, id);
  currentGroup_ = id;
  return true;
}

bool GeDialog::LayoutChanged(Int32 id) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  // Only counts the calls; nothing is laid out again here.
  ++gadget->layoutChangedCount;
  return true;
}

bool GeDialog::BuildNodes(Int32 parent, const std::vector<LayoutNode>& nodes) {
  for (const LayoutNode& node : nodes) {
    // Anonymous nodes take ids counting down: if the counter holds -5, this node gets -5 and the
    // next anonymous node -6.
    const Int32 id = node.anonymous ? nextAnonymousId_-- : node.id;
    // Stops at the first refused node, leaving the gadgets added so far in place.
    if (!AddGadgetTo(parent, node.kind, id, node.label)) return false;
    Gadget* gadget = FindGadgetIn(id, parent);
    gadget->layoutFlags = node.layoutFlags;
    gadget->columns = node.columns;
    gadget->minWidth = node.minWidth;
    gadget->minHeight = node.minHeight;
    gadget->format = node.format;
    gadget->children = node.items;
    if (node.kind == GadgetKind::kCustomGui) {
      gadget->customGuiType = node.customGuiType;
      gadget->customGui = CustomGui::Make(node.customGuiType, HostContainer());
    }
    if (node.kind == GadgetKind::kTabGroup && !node.gadgets.empty()) {
      // A tab group's value starts at its first tab's id, or 0 when that tab is anonymous.
      gadget->value = node.gadgets.front().anonymous ? Int32{0} : node.gadgets.front().id;
    }
    // Children are built under this gadget's id, so FindGadgetIn and RemoveGadget reach them
    // through it.
    if (!BuildNodes(id, node.gadgets)) return false;
  }
  return true;
}

bool GeDialog::LoadDialogResource(Int32 id, const GeResource* resource, Int32) {
  const DialogLayout* layout = resource != nullptr ? resource->FindDialog(id) : nullptr;
  if (layout == nullptr) {
    ShowHostError(String("Dialog resource ") + String::FromInt(id) + String(" not found"));
    return false;
  }
  std::vector<Int32> ids;
  // Every id is checked before any gadget is built, so a clash refuses the whole resource and
  // leaves the dialog unchanged; the check is against ids anywhere in the dialog, stricter than
  // AddGadgetTo's per-parent rule.
  CollectIds(layout->gadgets, ids);
  for (Int32 taken : ids) {
    if (taken == kRootGroup || gadgets_.count(taken) != 0) {
      ShowHostError(String("Dialog resource ") + String::FromInt(id) + String(": gadget id ") +
                    String::FromInt(taken) + String(" is already in the dialog"));
      return false;
    }
  }
  BuildNodes(currentGroup_, layout->gadgets);
  // A resource without a title keeps the dialog's current title.
  if (!layout->title.IsEmpty()) title_ = layout->title;
  return true;
}

bool GeDialog::SetBool(Int32 id, bool value, bool tristate) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  // Booleans are stored as Int32 0 or 1 with range 0 to 1 and step 1, so GetInt32 and GetBool read
  // them alike.
  gadget->value = Int32{value ? 1 : 0};
  gadget->tristate = tristate;
  gadget->minValue = 0;
  gadget->maxValue = 1;
  gadget->step = 1;
  return true;
}

bool GeDialog::SetInt32(Int32 id, Int32 value, Int32 min, Int32 max, Int32 step) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  gadget->minValue = min;
  gadget->maxValue = max;
  gadget->step = step;
  return true;
}

bool GeDialog::SetFloat(Int32 id, Float value, Float min, Float max, Float step, Int32 format) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  gadget->minValue = min;
  gadget->maxValue = max;
  gadget->step = step;
  gadget->format = format;
  return true;
}

bool GeDialog::SetString(Int32 id, const String& value) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  return true;
}

bool GeDialog::GetInt32(Int32 id, Int32& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  // Converts whatever the gadget holds: a Float is rounded half away from zero (2.5 gives 3, -2.5
  // gives -3) and a String is parsed.
  if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = *i;
  } else if (const Float* f = std::get_if<Float>(&gadget->value)) {
    value = static_cast<Int32>(std::lround(*f));
  } else {
    value = std::get<String>(gadget->value).ParseInt32();
  }
  return true;
}

bool GeDialog::GetBool(Int32 id, bool& value) const {
  Int32 i = 0;
  if (!GetInt32(id, i)) return false;
  // Any nonzero reading is true; a Float of 0.4 rounds to 0 and so reads false.
  value = i != 0;
  return true;
}

bool GeDialog::GetFloat(Int32 id, Float& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  if (const Float* f = std::get_if<Float>(&gadget->value)) {
    value = *f;
  } else if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = *i;
  } else {
    value = std::get<String>(gadget->value).ParseFloat();
  }
  return true;
}

bool GeDialog::GetString(Int32 id, String& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  if (const String* s = std::get_if<String>(&gadget->value)) {
    value = *s;
  } else if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = String::FromInt(*i);
  } else {
    // std::to_string prints six decimals, so a Float 1.5 reads back as "1.500000".
    value = String(std::to_string(std::get<Float>(gadget->value)).c_str());
  }
  return true;
}

bool GeDialog::Enable(Int32 id, bool enabled) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->enabled = enabled;
  return true;
}

bool GeDialog::IsEnabled(Int32 id) const {
  const Gadget* gadget = FindGadget(id);
  // A missing gadget reads as disabled.
  return gadget != nullptr && gadget->enabled;
}

bool GeDialog::SendMessage(Int32 id, const HostContainer& message) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  // Only a status line answers, and only to kStatusMessage, whose text replaces its value; every
  // other message returns false.
  if (gadget->kind == GadgetKind::kStatusLine && message.GetId() == kStatusMessage) {
    gadget->value = message.GetString(kStatusMessageText);
    return true;
  }
  return false;
}

CustomGui* GeDialog::FindCustomGui(Int32 id, Int32 type) {
  const auto ofType = [type](const Gadget& g) {
    return g.customGui != nullptr && g.customGuiType == type;
  };
  const Int32 group = currentGroup_;
  // A custom GUI in the current group wins; otherwise the first one with the id and type anywhere
  // is taken.
  Gadget* gadget =
      FindGadgetWhere(id, [&](const Gadget& g) { return ofType(g) && g.parent == group; });
  if (gadget == nullptr) gadget = FindGadgetWhere(id, ofType);
  return gadget != nullptr ? gadget->customGui.get() : nullptr;
}

bool GeDialog::AttachUserArea(GeUserArea& area, Int32 id, Int32 flags) {
  Gadget* gadget =
      FindGadgetWhere(id, [](const Gadget& g) { return g.kind == GadgetKind::kUserArea; });
  if (gadget == nullptr) return false;
  // An area moves rather than being shared: it leaves its old dialog first, and any area already
  // on this gadget is unbound.
  if (area.GetDialog() != nullptr) area.GetDialog()->DetachUserArea(area);
  if (gadget->userArea != nullptr) gadget->userArea->HostBind(nullptr, 0, 0);
  gadget->userArea = &area;
  area.HostBind(this, id, flags);
  Int32 width = gadget->minWidth;
  Int32 height = gadget->minHeight;
  // GetMinSize starts from the gadget's minimum and may change it, but the size never drops below
  // that minimum: a minimum of 100 by 20 and a request of 80 by 40 give 100 by 40.
  area.GetMinSize(width, height);
  area.HostResize(std::max(width, gadget->minWidth), std::max(height, gadget->minHeight));
  // OnInit runs after binding and sizing, so the area already sees its dialog and size.
  area.OnInit();
  return true;
}

void GeDialog::DetachUserArea(GeUserArea& area) {
  // Clears every gadget that points at the area, then unbinds it only if it is bound to this
  // dialog, so an area already moved elsewhere keeps its new binding.
  for (auto& [id, gadget] : gadgets_) {
    if (gadget.userArea == &area) gadget.userArea = nullptr;
  }
  if (area.GetDialog() == this) area.HostBind(nullptr, 0, 0);
}

const Gadget* GeDialog::FindGadget(Int32 id) const {
  // The first of equal keys is the one added first.
  const auto it = gadgets_.lower_bound(id);
  return it == gadgets_.end() || it->first != id ? nullptr : &it->second;
}

Gadget* GeDialog::FindGadget(Int32 id) {
  const auto it = gadgets_.lower_bound(id);
  return it == gadgets_.end() || it->first != id ? nullptr : &it->second;
}

std::vector<Int32> GeDialog::GroupMembers(Int32 id) const {
  // Returns a copy; an id that names no group gives an empty list.
  if (id == kRootGroup) return rootMembers_;
  const auto [first, last] = gadgets_.equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (HoldsGadgets(it->second.kind)) return it->second.members;
  }
  return {};
}

void GeDialog::ResetLayout() {
  // User areas are unbound before the gadgets holding them are cleared.
  for (auto& [id, gadget] : gadgets_) {
    if (gadget.userArea != nullptr) gadget.userArea->HostBind(nullptr, 0, 0);
  }
  gadgets_.clear();
  rootMembers_.clear();
  currentGroup_ = kRootGroup;
  title_ = String();
  // Menus are reset along with the layout.
  MenuFlushAll();
}

ListViewData* GeDialog::FindListView(Int32 id) {
  Gadget* gadget =
      FindGadgetWhere(id, [](const Gadget& g) { return g.kind == GadgetKind::kListView; });
  return gadget != nullptr ? &gadget->listView : nullptr;
}

void GeDialog::MenuFlushAll() {
  menus_.clear();
  menusInProgress_.clear();
  inSubmenu_ = false;
}

bool GeDialog::MenuSubBegin(const String& title) {
  // Submenus don't nest: a second begin before MenuSubEnd is refused.
  if (inSubmenu_) return false;
  menusInProgress_.push_back(DialogMenu{title, {}});
  inSubmenu_ = true;
  return true;
}

bool GeDialog::MenuAddString(Int32 id, const String& text) {
  // Id 0 marks a separator, so a string entry may not use it; entries are only added while a
  // submenu is open.
  if (!inSubmenu_ || id == 0) return false;
  menusInProgress_.back().entries.push_back({id, text});
  return true;
}

bool GeDialog::MenuAddSeparator() {
  if (!inSubmenu_) return false;
  menusInProgress_.back().entries.push_back({0, String()});
  return true;
}

bool GeDialog::MenuSubEnd() {
  if (!inSubmenu_) return false;
  inSubmenu_ = false;
  return true;
}

bool GeDialog::MenuFinished() {
  // Publishing is refused while a submenu is open; the built menus replace the published ones
  // entirely.
  if (inSubmenu_) return false;
  menus_ = std::move(menusInProgress_);
  // Clears the moved-from list so the next build starts empty.
  menusInProgress_.clear();
  return true;
}

}  // namespace host
