/*
 * Turns a dialog's state into an ordered JSON tree and then into an indented text listing.
 * WindowJson walks the menus, then the gadget tree from the root group, with GroupJson and
 * GadgetJson recursing into each group or tab group, and last the first status line. WindowText
 * builds that JSON and renders it line by line, with GadgetText following the same nesting, so the
 * text shows only what the JSON holds. Ordered JSON keeps keys in insertion order, which fixes the
 * order of fields in the JSON output.
 */
#include "host/windowdump.h"

#include <cctype>
#include <sstream>

#include "host/customgui.h"
#include "host/dump.h"

namespace host {
namespace {

using json = nlohmann::ordered_json;

// Maps a gadget kind to its name in the dump; any value outside the listed kinds falls through to
// "gadget".
const char* KindName(GadgetKind kind) {
  switch (kind) {
    case GadgetKind::kCheckBox:
      return "checkbox";
    case GadgetKind::kComboBox:
      return "combobox";
    case GadgetKind::kRadioGroup:
      return "radiogroup";
    case GadgetKind::kEditNumber:
      return "number";
    case GadgetKind::kEditText:
      return "edittext";
    case GadgetKind::kStaticText:
      return "text";
    case GadgetKind::kButton:
      return "button";
    case GadgetKind::kGroup:
      return "group";
    case GadgetKind::kTabGroup:
      return "tabgroup";
    case GadgetKind::kStatusLine:
      return "statusline";
    case GadgetKind::kListView:
      return "listview";
    case GadgetKind::kUserArea:
      return "userarea";
    case GadgetKind::kCustomGui:
      return "customgui";
  }
  return "gadget";
}

// A container key as text: its four characters when it is a code such as 'name', else decimal.
std::string KeyName(Int32 key) {
  std::string code;
  // Reads the key's four bytes from the highest down; e.g. key 1000 has bytes 0, 0, 3, 232, the
  // first byte is not a letter, so the result is "1000".
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<unsigned char>((static_cast<std::uint32_t>(key) >> shift) & 0xff);
    if (!std::isalpha(c)) return std::to_string(key);
    code += static_cast<char>(c);
  }
  return code;
}

// Checkboxes report a boolean, true only when the value holds a nonzero Int32; other gadgets give
// their Int32 or Float as a number, and otherwise the value is taken as a String.
json GadgetValue(const Gadget& gadget) {
  if (gadget.kind == GadgetKind::kCheckBox) {
    const Int32* on = std::get_if<Int32>(&gadget.value);
    return on != nullptr && *on != 0;
  }
  if (const auto* v = std::get_if<Int32>(&gadget.value)) return *v;
  if (const auto* v = std::get_if<Float>(&gadget.value)) return *v;
  return std::get<String>(gadget.value).ToUtf8();
}

// The custom GUI type is always written; further fields follow only when a custom GUI object is
// attached and its type code is one of the three handled here, which picks the class it is cast
// to.
void AddCustomGui(const Gadget& gadget, json& out) {
  out["customGui"] = gadget.customGuiType;
  if (gadget.customGui == nullptr) return;
  if (gadget.customGuiType == kCustomGuiBitmapButton) {
    const auto& button = static_cast<const BitmapButtonCustomGui&>(*gadget.customGui);
    // The image is null without an image, a fixed marker when the image has no path, and otherwise
    // its path as UTF-8.
    if (!button.HasImage()) {
      out["image"] = nullptr;
    } else if (button.GetImagePath().IsEmpty()) {
      out["image"] = "(bitmap)";
    } else {
      out["image"] = button.GetImagePath().GetString().ToUtf8();
    }
    out["tooltip"] = button.GetSettings().GetString(kBitmapButtonTooltip).ToUtf8();
  } else if (gadget.customGuiType == kCustomGuiHyperLink) {
    const auto& link = static_cast<const HyperLinkCustomGui&>(*gadget.customGui);
    out["address"] = link.GetAddress().ToUtf8();
    out["label"] = link.GetLabel().ToUtf8();
  } else if (gadget.customGuiType == kCustomGuiFilename) {
    out["path"] =
        static_cast<const FilenameCustomGui&>(*gadget.customGui).GetFilename().GetString().ToUtf8();
  }
}

// Declared ahead because group dumping and gadget dumping call each other.
json GroupJson(const GeDialog& window, Int32 group);

json GadgetJson(const GeDialog& window, const Gadget& gadget) {
  json out;
  // A negative id is written as null, and GadgetText then leaves the id out of the line.
  out["id"] = gadget.id < 0 ? json() : json(gadget.id);
  out["kind"] = KindName(gadget.kind);
  out["label"] = gadget.label.ToUtf8();
  out["enabled"] = gadget.enabled;
  switch (gadget.kind) {
    case GadgetKind::kGroup:
      // A group's members are the gadgets listed under its own id, dumped one level deeper.
      out["gadgets"] = GroupJson(window, gadget.id);
      break;
    case GadgetKind::kTabGroup:
      // A tab group's value goes under "page" rather than "value", and its pages are dumped as its
      // members.
      out["page"] = GadgetValue(gadget);
      out["gadgets"] = GroupJson(window, gadget.id);
      break;
    case GadgetKind::kListView: {
      json rows = json::array();
      // Each row becomes an object that starts with its id, then one field per container entry,
      // named by KeyName and converted by ValueJson.
      for (const auto& [id, row] : gadget.listView.rows) {
        json shown = {{"id", id}};
        for (const auto& [key, value] : row.Entries()) shown[KeyName(key)] = ValueJson(value);
        rows.push_back(std::move(shown));
      }
      out["rows"] = std::move(rows);
      out["selection"] = gadget.listView.selection;
      break;
    }
    case GadgetKind::kCustomGui:
      AddCustomGui(gadget, out);
      break;
    case GadgetKind::kUserArea:
    // User areas and buttons carry no value in the dump.
    case GadgetKind::kButton:
      break;
    default:
      out["value"] = GadgetValue(gadget);
      break;
  }
  // Child entries, as [id, text] pairs, are added for any kind that has them.
  if (!gadget.children.empty()) {
    json entries = json::array();
    for (const auto& [id, text] : gadget.children) entries.push_back({id, text.ToUtf8()});
    out["entries"] = std::move(entries);
  }
  return out;
}

// Walks the group's member ids in the window's order; since Gadgets() can hold several gadgets
// under one id, only the first whose parent is this group is dumped, and an id with no such gadget
// is skipped.
json GroupJson(const GeDialog& window, Int32 group) {
  json gadgets = json::array();
  for (Int32 id : window.GroupMembers(group)) {
    const auto [first, last] = window.Gadgets().equal_range(id);
    for (auto it = first; it != last; ++it) {
      if (it->second.parent == group) {
        gadgets.push_back(GadgetJson(window, it->second));
        break;
      }
    }
  }
  return gadgets;
}

// The value of the first status line in Gadgets() order, or null when the window has none.
json StatusText(const GeDialog& window) {
  for (const auto& [id, gadget] : window.Gadgets()) {
    if (gadget.kind == GadgetKind::kStatusLine) return GadgetValue(gadget);
  }
  return nullptr;
}

// Text rendering of the JSON above.
std::string Quoted(const json& text) {
  // The JSON string form, so text gets its quotes and escapes.
  return text.dump();
}

// Booleans print as on or off, floats through FloatText, and anything else in its JSON form, e.g.
// a null status prints "null" and a string keeps its quotes.
std::string ValueText(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? "on" : "off";
  if (value.is_number_float()) return FloatText(value.get<Float>());
  return value.dump();
}

// One line per gadget, indented two spaces per depth, with fields in a fixed order; list rows and
// then member gadgets follow one level deeper. E.g. a checked checkbox with id 5 and label "Sun"
// at depth 1 prints two spaces, then: checkbox 5 "Sun" = on.
void GadgetText(const json& gadget, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << gadget["kind"].get<std::string>();
  if (!gadget["id"].is_null()) out << ' ' << gadget["id"].get<Int32>();
  if (!gadget["label"].get<std::string>().empty()) out << ' ' << Quoted(gadget["label"]);
  if (gadget.contains("value")) out << " = " << ValueText(gadget["value"]);
  if (gadget.contains("page")) out << " page " << ValueText(gadget["page"]);
  if (gadget.contains("entries")) {
    out << " {";
    const char* separator = "";
    for (const json& entry : gadget["entries"]) {
      out << separator << entry[0].get<Int32>() << ' ' << Quoted(entry[1]);
      separator = ", ";
    }
    out << '}';
  }
  if (gadget.contains("tooltip")) out << " tooltip " << Quoted(gadget["tooltip"]);
  if (gadget.contains("image")) out << " image " << ValueText(gadget["image"]);
  if (gadget.contains("address")) out << " address " << Quoted(gadget["address"]);
  if (gadget.contains("path")) out << " path " << Quoted(gadget["path"]);
  if (gadget.contains("selection")) out << " selection " << gadget["selection"].dump();
  if (!gadget["enabled"].get<bool>()) out << " (disabled)";
  out << '\n';
  if (gadget.contains("rows")) {
    for (const json& row : gadget["rows"]) {
      out << std::string(static_cast<size_t>(depth + 1) * 2, ' ') << "row";
      // items() follows the row object's insertion order, so the row's id comes first.
      for (const auto& [key, value] : row.items()) out << ' ' << key << '=' << ValueText(value);
      out << '\n';
    }
  }
  if (gadget.contains("gadgets")) {
    for (const json& child : gadget["gadgets"]) GadgetText(child, depth + 1, out);
  }
}

}  // namespace

// A Vector becomes the array [x, y, z], a filename its path text, and any other alternative null.
json ValueJson(const HostContainer::Value& value) {
  if (const auto* v = std::get_if<bool>(&value)) return *v;
  if (const auto* v = std::get_if<Int32>(&value)) return *v;
  if (const auto* v = std::get_if<Float>(&value)) return *v;
  if (const auto* v = std::get_if<Vector>(&value)) return {v->x, v->y, v->z};
  if (const auto* v = std::get_if<String>(&value)) return v->ToUtf8();
  if (const auto* v = std::get_if<HostFilename>(&value)) return v->GetString().ToUtf8();
  return nullptr;
}

json WindowJson(const GeDialog& window) {
  json menus = json::array();
  for (const DialogMenu& menu : window.Menus()) {
    json entries = json::array();
    for (const DialogMenu::Entry& entry : menu.entries) {
      // A menu entry with id 0 is stored as null, which WindowText prints as "---".
      entries.push_back(entry.id == 0 ? json() : json{entry.id, entry.text.ToUtf8()});
    }
    menus.push_back({{"title", menu.title.ToUtf8()}, {"entries", std::move(entries)}});
  }
  json out;
  out["open"] = window.IsOpen();
  out["title"] = window.GetTitle().ToUtf8();
  out["menus"] = std::move(menus);
  out["gadgets"] = GroupJson(window, kRootGroup);
  out["status"] = StatusText(window);
  return out;
}

// A header line with the title and open state, then one line per menu, the gadget lines, and the
// status line last.
std::string WindowText(const GeDialog& window) {
  const json dump = WindowJson(window);
  std::ostringstream out;
  out << "window " << Quoted(dump["title"]) << (dump["open"].get<bool>() ? " open" : " closed")
      << '\n';
  for (const json& menu : dump["menus"]) {
    out << "menu " << Quoted(menu["title"]) << ':';
    // The first entry follows the colon after a space, later ones after a comma.
    const char* separator = " ";
    for (const json& entry : menu["entries"]) {
      out << separator;
      if (entry.is_null()) {
        out << "---";
      } else {
        out << entry[0].get<Int32>() << ' ' << Quoted(entry[1]);
      }
      separator = ", ";
    }
    out << '\n';
  }
  for (const json& gadget : dump["gadgets"]) GadgetText(gadget, 0, out);
  out << "status " << ValueText(dump["status"]) << '\n';
  return out.str();
}

}  // namespace host
