/*
 * Turns a Document into three readable forms: JSON in one of two styles (SceneJson), an indented
 * text tree (SceneTree) and a listing of the undo stack (UndoStackText). Both the JSON and the
 * tree walk objects first (recursively, with their tags and children), then materials (channels,
 * parameters, settings entries, shaders, node graph), then the active render settings and their
 * video posts. JsonStyle decides how filenames and links appear and whether a node graph is
 * written; the tree always prints a graph and skips empty sections. Floats go through FloatJson
 * for JSON and FloatText for text.
 */
#include "host/dump.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <variant>

namespace host {
namespace {

using nlohmann::ordered_json;

// Floats in the tree: significant digits, and the size below which a value shows as 0.
constexpr int kTreeDigits = 6;
// With six digits and this cut-off, FloatText turns 1.2e-16 into "0.0" while 2e-9 still prints as
// "2e-09".
constexpr Float kTreeZero = 1e-9;

// Merges several lambdas into one callable whose operator() overloads are all of theirs, so
// std::visit runs the lambda that takes the variant's active alternative.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Deduction guide: lets Overloaded{lambda, lambda, ...} be built without naming the lambdas'
// types.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// JSON has no number for an infinity or a NaN: those go as {"float": "inf"}, "-inf" or "nan"
// (a NaN's sign and payload are not kept), so that they read back instead of turning null.
ordered_json FloatJson(Float v) {
  // Finite values become plain JSON numbers.
  if (std::isfinite(v)) return v;
  // The NaN test comes first: NaN > 0 is false, so without it a NaN would be written as "-inf".
  return {{kNonFiniteFloatKey, std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf"}};
}

ordered_json VectorJson(const Vector& v) {
  // Each component goes through FloatJson, so an infinite component inside the array is kept as an
  // object rather than becoming null.
  return ordered_json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

// How a link shows: `owner` is the material whose shaders a link may point to.
ordered_json LinkJson(const BaseLink& link, const Material* owner, JsonStyle style) {
  // An empty link shows as null in both styles.
  const SceneElement* target = link.Get();
  if (!target) return nullptr;
  // Callers with no owning material (parameters, render settings) pass nullptr, so their links
  // never show as shader indices.
  const Int32 shader = owner ? owner->IndexOfShader(target) : -1;
  if (style == JsonStyle::kSceneFile) {
    // Only links that the file can tie again are kept.
    return shader >= 0 ? ordered_json{{"shader", shader}} : ordered_json(nullptr);
  }
  // Dump style: a shader index as a bare number, or else the target's name. A link to a material's
  // third shader gives 2 here and {"shader": 2} in a scene file; a link to an element named "Cube"
  // gives "Cube" here and null in a scene file.
  if (shader >= 0) return shader;
  return target->GetName().ToUtf8();
}

ordered_json ValueJson(const ParamValue& value, const Material* owner, JsonStyle style) {
  // Picks the JSON form by the value's active alternative; only filenames and links depend on
  // `style`, and only links use `owner`.
  return std::visit(Overloaded{
                        [](bool v) { return ordered_json(v); },
                        [](Int32 v) { return ordered_json(v); },
                        [](Float v) { return FloatJson(v); },
                        [](const Vector& v) { return VectorJson(v); },
                        [](const String& v) { return ordered_json(v.ToUtf8()); },
                        [style](const HostFilename& v) {
                          // GetString gives the filename's text form, in which bytes that are not
                          // UTF-8 appear as \xHH escapes.
                          const std::string text = v.GetString().ToUtf8();
                          // Scene files wrap a filename as {"path": text} so it stays apart from a
                          // plain string; the dump shows the bare text.
                          return style == JsonStyle::kSceneFile ? ordered_json{{"path", text}}
                                                                : ordered_json(text);
                        },
                        [owner, style](const BaseLink& v) { return LinkJson(v, owner, style); },
                    },
                    value);
}

// Keys are the ids' text forms, in the order Parameters() yields them; ids giving the same text
// overwrite, the last one winning. No owner is passed, so links here show by name or as null.
ordered_json ParamsJson(const SceneElement& element, JsonStyle style) {
  ordered_json params = ordered_json::object();
  for (const auto& [id, value] : element.Parameters()) {
    params[id.ToText()] = ValueJson(value, nullptr, style);
  }
  return params;
}

// Entry ids are numbers, but JSON object keys must be strings, so each is written with
// std::to_string.
ordered_json EntriesJson(const HostContainer& container, const Material* owner, JsonStyle style) {
  ordered_json entries = ordered_json::object();
  for (const auto& [id, value] : container.Entries()) {
    entries[std::to_string(id)] = ValueJson(value, owner, style);
  }
  return entries;
}

// Unnamed tags, shaders and video posts get no "name" key; objects and materials always get one.
void PutName(ordered_json& json, const SceneElement& element) {
  if (!element.GetName().IsEmpty()) json["name"] = element.GetName().ToUtf8();
}

// The tag's material is written by name and, when the document lists it, also by its index; a
// negative index leaves "materialIndex" out.
ordered_json TagJson(const Document& document, const Tag& tag, JsonStyle style) {
  ordered_json json;
  json["type"] = tag.GetType();
  PutName(json, tag);
  json["params"] = ParamsJson(tag, style);
  if (const Material* material = tag.GetMaterial()) {
    json["material"] = material->GetName().ToUtf8();
    const Int32 index = document.IndexOfMaterial(material);
    if (index >= 0) json["materialIndex"] = index;
  }
  return json;
}

// Recurses once per level of the object hierarchy; tags come before children in each object's
// JSON.
ordered_json ObjectJson(const Document& document, const SceneObject& object, JsonStyle style) {
  ordered_json json;
  json["name"] = object.GetName().ToUtf8();
  json["type"] = object.GetType();
  json["params"] = ParamsJson(object, style);
  json["rotation"] = VectorJson(object.GetRelRot());
  json["position"] = VectorJson(object.GetRelPos());
  json["scale"] = VectorJson(object.GetRelScale());
  json["enabled"] = object.GetEnabled();
  json["editorVisibility"] = object.GetEditorMode();
  json["renderVisibility"] = object.GetRenderMode();
  json["tags"] = ordered_json::array();
  for (const auto& tag : object.Tags()) json["tags"].push_back(TagJson(document, *tag, style));
  json["children"] = ordered_json::array();
  for (const auto& child : object.Children()) {
    json["children"].push_back(ObjectJson(document, *child, style));
  }
  return json;
}

// The JSON forms for the value kinds a node port carries: the same as ValueJson without filenames
// or links.
ordered_json PortValueJson(const PortValue& value) {
  return std::visit(Overloaded{
                        [](bool v) { return ordered_json(v); },
                        [](Int32 v) { return ordered_json(v); },
                        [](Float v) { return FloatJson(v); },
                        [](const Vector& v) { return VectorJson(v); },
                        [](const String& v) { return ordered_json(v.ToUtf8()); },
                    },
                    value);
}

// A node material's graph: its nodes with the port values that were set, and its wires as
// [source node, source port, target node, target port, wire mode].
ordered_json GraphJson(const NodeGraph& graph) {
  // Port values and wire modes are written raw here; the text tree shows a wire's mode in hex
  // instead.
  ordered_json json;
  json["nodes"] = ordered_json::array();
  for (const GraphNodeRecord& node : graph.Nodes()) {
    ordered_json n;
    n["id"] = node.id.ToUtf8();
    n["asset"] = node.asset.id.ToUtf8();
    n["ports"] = ordered_json::object();
    for (const auto& [port, value] : node.portValues)
      n["ports"][port.ToUtf8()] = PortValueJson(value);
    json["nodes"].push_back(std::move(n));
  }
  json["wires"] = ordered_json::array();
  for (const GraphWire& wire : graph.Wires()) {
    json["wires"].push_back(
        ordered_json::array({wire.sourceNode.ToUtf8(), wire.sourcePort.ToUtf8(),
                             wire.targetNode.ToUtf8(), wire.targetPort.ToUtf8(), wire.mode}));
  }
  return json;
}

// Channel ids become string keys; settings entries and each shader's entries are given &material,
// so links to this material's own shaders show as indices.
ordered_json MaterialJson(const Material& material, JsonStyle style) {
  ordered_json json;
  json["name"] = material.GetName().ToUtf8();
  json["type"] = material.GetType();
  json["channels"] = ordered_json::object();
  for (const auto& [channel, on] : material.Channels())
    json["channels"][std::to_string(channel)] = on;
  json["params"] = ParamsJson(material, style);
  json["entries"] = EntriesJson(material.GetSettings(), &material, style);
  json["shaders"] = ordered_json::array();
  // Shaders keep the order of Shaders(), so array positions follow it.
  for (const auto& shader : material.Shaders()) {
    ordered_json s;
    s["type"] = shader->GetType();
    PutName(s, *shader);
    s["params"] = ParamsJson(*shader, style);
    s["entries"] = EntriesJson(shader->GetSettings(), &material, style);
    json["shaders"].push_back(std::move(s));
  }
  // Scene files do not keep node graphs (see scenefile.h); the dump shows them.
  const NodeGraph* graph = material.GetNodeMaterial().GetAnyGraph();
  // Written only in dump style, since scene files leave node graphs out.
  if (graph && style == JsonStyle::kDump) {
    json["nodeSpace"] = graph->GetNodeSpace().ToUtf8();
    json["graph"] = GraphJson(*graph);
  }
  return json;
}

ordered_json RenderSettingsJson(const RenderSettings* settings, JsonStyle style) {
  // No active render settings yields null for "renderSettings".
  if (!settings) return nullptr;
  ordered_json json;
  json["entries"] = EntriesJson(settings->GetSettings(), nullptr, style);
  json["videoPosts"] = ordered_json::array();
  for (const auto& post : settings->VideoPosts()) {
    ordered_json p;
    p["type"] = post->GetType();
    PutName(p, *post);
    // The stored bit marks a disabled post, so "enabled" is its negation.
    p["enabled"] = !post->GetBit(kBitVideoPostDisabled);
    p["params"] = ParamsJson(*post, style);
    json["videoPosts"].push_back(std::move(p));
  }
  return json;
}

// ---- The tree

// Both are appended piece by piece: GCC 12 at -O3 raises a false -Wrestrict inside the
// standard library for a literal plus a temporary string ("(" + FloatText(...)).
std::string Quoted(const String& text) {
  // The text goes between the quotes as it is, with no escaping.
  std::string quoted(1, '"');
  quoted += text.ToUtf8();
  quoted += '"';
  return quoted;
}

// FloatText(1) gives "1.0", so (1, 0, -2.5) prints as "(1.0, 0.0, -2.5)".
std::string VectorText(const Vector& v) {
  std::string text(1, '(');
  text += FloatText(v.x);
  text += ", ";
  text += FloatText(v.y);
  text += ", ";
  text += FloatText(v.z);
  text += ')';
  return text;
}

// The tree's counterpart of ValueJson. Links read "link (none)" when empty, "shader N" when
// `owner` holds the target, otherwise "link" and the quoted target name; filenames read "path" and
// their quoted text form.
std::string ValueText(const ParamValue& value, const Material* owner) {
  return std::visit(Overloaded{
                        [](bool v) -> std::string { return v ? "true" : "false"; },
                        [](Int32 v) { return std::to_string(v); },
                        [](Float v) { return FloatText(v); },
                        [](const Vector& v) { return VectorText(v); },
                        [](const String& v) { return Quoted(v); },
                        [](const HostFilename& v) { return "path " + Quoted(v.GetString()); },
                        [owner](const BaseLink& v) -> std::string {
                          const SceneElement* target = v.Get();
                          if (!target) return "link (none)";
                          const Int32 shader = owner ? owner->IndexOfShader(target) : -1;
                          if (shader >= 0) return "shader " + std::to_string(shader);
                          return "link " + Quoted(target->GetName());
                        },
                    },
                    value);
}

// The text forms for node port values, the same as ValueText without filenames or links.
std::string PortValueText(const PortValue& value) {
  return std::visit(Overloaded{
                        [](bool v) -> std::string { return v ? "true" : "false"; },
                        [](Int32 v) { return std::to_string(v); },
                        [](Float v) { return FloatText(v); },
                        [](const Vector& v) { return VectorText(v); },
                        [](const String& v) { return Quoted(v); },
                    },
                    value);
}

// A type number with no known name, 42 for instance, gives "type 42"; a known name is followed by
// the number.
std::string ElementLabel(const SceneElement& element) {
  const std::string known = TypeName(element.GetKind(), element.GetType());
  std::string label = known.empty() ? "type" : known;
  return label + " " + std::to_string(element.GetType());
}

// Two spaces separate the id=value pairs, with none before the first: "a=1.0  b=true".
std::string ParamsText(const SceneElement& element) {
  std::string text;
  for (const auto& [id, value] : element.Parameters()) {
    text += (text.empty() ? "" : "  ") + id.ToText() + "=" + ValueText(value, nullptr);
  }
  return text;
}

std::string EntriesText(const HostContainer& container, const Material* owner) {
  std::string text;
  for (const auto& [id, value] : container.Entries()) {
    text += (text.empty() ? "" : "  ") + std::to_string(id) + "=" + ValueText(value, owner);
  }
  return text;
}

// Modes other than the three named ones print as their number.
std::string ModeText(Int32 mode) {
  switch (mode) {
    case kModeOn:
      return "on";
    case kModeOff:
      return "off";
    case kModeDefault:
      return "default";
    default:
      return std::to_string(mode);
  }
}

// Each level of children is indented two more spaces; detail lines sit four spaces beyond their
// object's header.
void ObjectTree(std::ostream& out, const SceneObject& object, const std::string& indent) {
  out << indent << "[" << ElementLabel(object) << "] " << Quoted(object.GetName()) << '\n';
  const std::string detail = indent + "    ";
  out << detail << "pos " << VectorText(object.GetRelPos()) << "  rot "
      << VectorText(object.GetRelRot()) << "  scale " << VectorText(object.GetRelScale()) << '\n';
  out << detail << "editor " << ModeText(object.GetEditorMode()) << ", render "
      << ModeText(object.GetRenderMode()) << ", " << (object.GetEnabled() ? "enabled" : "disabled")
      << '\n';
  // Sections with nothing to show print no line.
  if (!object.Parameters().empty()) out << detail << "params " << ParamsText(object) << '\n';
  for (const auto& tag : object.Tags()) {
    out << detail << "tag [" << ElementLabel(*tag) << "]";
    // A tag with a material shows "-> " and the material's quoted name.
    if (const Material* material = tag->GetMaterial()) out << " -> " << Quoted(material->GetName());
    if (!tag->Parameters().empty()) out << "  " << ParamsText(*tag);
    out << '\n';
  }
  for (const auto& child : object.Children()) ObjectTree(out, *child, indent + "  ");
}

// Materials form a flat list, so the indent is fixed: two spaces for the header, six for the
// details.
void MaterialTree(std::ostream& out, const Material& material) {
  out << "  [" << ElementLabel(material) << "] " << Quoted(material.GetName()) << '\n';
  const std::string detail = "      ";
  if (!material.Channels().empty()) {
    out << detail << "channels";
    for (const auto& [channel, on] : material.Channels()) {
      out << "  " << channel << "=" << (on ? "on" : "off");
    }
    out << '\n';
  }
  if (!material.Parameters().empty()) out << detail << "params " << ParamsText(material) << '\n';
  if (!material.GetSettings().Entries().empty()) {
    out << detail << "entries " << EntriesText(material.GetSettings(), &material) << '\n';
  }
  // The number printed is the shader's position in Shaders().
  for (size_t i = 0; i < material.Shaders().size(); ++i) {
    const Shader& shader = *material.Shaders()[i];
    out << detail << "shader " << i << " [" << ElementLabel(shader) << "]";
    // A shader without entries prints only its label.
    const std::string entries = EntriesText(shader.GetSettings(), &material);
    if (!entries.empty()) out << "  " << entries;
    out << '\n';
  }
  const NodeGraph* graph = material.GetNodeMaterial().GetAnyGraph();
  // Unlike MaterialJson, which has a style, the tree prints a graph whenever the material has one.
  if (!graph) return;
  out << detail << "node space " << graph->GetNodeSpace().ToUtf8() << '\n';
  for (const GraphNodeRecord& node : graph->Nodes()) {
    out << detail << "  node " << node.id.ToUtf8() << " [" << node.asset.id.ToUtf8() << "]";
    for (const auto& [port, value] : node.portValues) {
      out << "  " << port.ToUtf8() << "=" << PortValueText(value);
    }
    out << '\n';
  }
  for (const GraphWire& wire : graph->Wires()) {
    // snprintf cuts the output to fit the buffer; "0x" plus eight hex digits and the terminator
    // need eleven bytes.
    char mode[16];
    std::snprintf(mode, sizeof mode, "0x%x", static_cast<unsigned>(wire.mode));
    out << detail << "  wire " << wire.sourceNode.ToUtf8() << " " << wire.sourcePort.ToUtf8()
        << " -> " << wire.targetNode.ToUtf8() << " " << wire.targetPort.ToUtf8() << "  mode "
        << mode << '\n';
  }
}

// Values outside the listed enumerators fall through to "element".
const char* KindText(ElementKind kind) {
  switch (kind) {
    case ElementKind::kObject:
      return "object";
    case ElementKind::kTag:
      return "tag";
    case ElementKind::kMaterial:
      return "material";
    case ElementKind::kShader:
      return "shader";
    case ElementKind::kRenderSettings:
      return "render settings";
    case ElementKind::kVideoPost:
      return "video post";
  }
  return "element";
}

}  // namespace

// Values below kTreeZero, -0.0 included, print as "0.0". "%.6g" gives "1" for 1.0 and
// "1.23457e+06" for 1234567.
std::string FloatText(Float value) {
  // Rounding noise such as sin(π) shows as the 0 that it stands for.
  if (std::fabs(value) < kTreeZero) value = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", kTreeDigits, value);
  std::string text = buffer;
  // An 'e' marks an exponent, and 'n' or 'i' marks "nan" or "inf"; anything else is an
  // integer-looking number, so ".0" is added to show it is a float: "1" becomes "1.0".
  if (text.find_first_of(".eni") == std::string::npos) text += ".0";
  return text;
}

// ordered_json keeps insertion order, so the keys always come as objects, materials,
// renderSettings.
ordered_json SceneJson(const Document& document, JsonStyle style) {
  ordered_json json;
  json["objects"] = ordered_json::array();
  for (const auto& object : document.Objects()) {
    json["objects"].push_back(ObjectJson(document, *object, style));
  }
  json["materials"] = ordered_json::array();
  for (const auto& material : document.Materials()) {
    json["materials"].push_back(MaterialJson(*material, style));
  }
  json["renderSettings"] = RenderSettingsJson(document.GetActiveRenderSettings(), style);
  return json;
}

// Each of the three section headers gets " none" when that section is empty.
std::string SceneTree(const Document& document) {
  std::ostringstream out;
  out << "objects:" << (document.Objects().empty() ? " none" : "") << '\n';
  for (const auto& object : document.Objects()) ObjectTree(out, *object, "  ");
  out << "materials:" << (document.Materials().empty() ? " none" : "") << '\n';
  for (const auto& material : document.Materials()) MaterialTree(out, *material);
  const RenderSettings* settings = document.GetActiveRenderSettings();
  out << "render settings:" << (settings ? "" : " none") << '\n';
  if (settings) {
    if (!settings->GetSettings().Entries().empty()) {
      out << "  entries " << EntriesText(settings->GetSettings(), nullptr) << '\n';
    }
    for (const auto& post : settings->VideoPosts()) {
      out << "  [" << ElementLabel(*post) << "] "
          << (post->GetBit(kBitVideoPostDisabled) ? "disabled" : "enabled");
      if (!post->Parameters().empty()) out << "  " << ParamsText(*post);
      out << '\n';
    }
  }
  return out.str();
}

// Groups are numbered from 1; records other than kNewObject print as CHANGE, and a record whose
// element handle is empty is marked "(freed)".
std::string UndoStackText(const Document& document) {
  std::ostringstream out;
  const auto& stack = document.UndoStack();
  for (size_t g = 0; g < stack.size(); ++g) {
    out << "undo group " << g + 1 << '\n';
    for (const UndoRecord& record : stack[g].records) {
      out << "  " << (record.type == UndoType::kNewObject ? "NEWOBJ" : "CHANGE") << ' '
          << KindText(record.kind) << ' ' << record.elementType << ' ' << Quoted(record.elementName)
          << (record.element.IsEmpty() ? " (freed)" : "") << '\n';
    }
  }
  return out.str();
}

}  // namespace host
