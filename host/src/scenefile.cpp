/*
 * Loads a scene document from a JSON file and saves one back to it. LoadDocument reads the file
 * through ReadRegularFile within kSceneFileMaxBytes and parses it without exceptions. It hands the
 * root to SceneReader, which fills a fresh Document with materials, objects and render settings,
 * in that order, as the filter asks; the first fault stops the read, and its place and reason
 * become the error text. SaveDocument checks how deep the objects nest, builds the JSON with the
 * format key first and shrinks the text if its indentation alone passes the limit. It then reads
 * the text back through a SceneReader into a throwaway document, and only after that does it write
 * the file atomically.
 */
#include "host/scenefile.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "host/dump.h"
#include "host/faults.h"
#include "loading.h"
#include "safe_io.h"

namespace host {
namespace {

using nlohmann::json;

// The member whose integer value marks the format: a load refuses a root without it equal to
// kSceneFileVersion, and a save writes it before the scene's own members.
constexpr const char* kFormatKey = "lumivaneScene";

// A Float that JSON has no number for, as {"float": "inf"}; null for a text that names none.
std::optional<Float> NonFiniteFloat(const json& value) {
  // Only an object with exactly one member is taken, and that member must be kNonFiniteFloatKey
  // holding a string; {} and an object with a second member give null, and so does any text other
  // than the three names below, such as "Inf".
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  const auto text = value.find(kNonFiniteFloatKey);
  if (text == value.end() || !text->is_string()) return std::nullopt;
  const std::string& name = text->get_ref<const std::string&>();
  if (name == "inf") return std::numeric_limits<Float>::infinity();
  if (name == "-inf") return -std::numeric_limits<Float>::infinity();
  if (name == "nan") return std::numeric_limits<Float>::quiet_NaN();
  return std::nullopt;
}

// Reads one scene file's JSON into a document; the first fault found ends the load and is
// kept in `error`, with the place where it was found.
class SceneReader {
 public:
  // `filter` is a set of kSceneFilter bits; Read loads only the parts whose bits are set, and
  // ReadTag checks the materials bit before it links a material.
  SceneReader(Document& document, Int32 filter) : document_(document), filter_(filter) {}

  // Materials are read before objects because a tag's materialIndex is looked up among the
  // materials this document already holds.
  bool Read(const json& root) {
    if (!root.is_object()) return Fail("", "the file holds no JSON object");
    const auto version = root.find(kFormatKey);
    // The version must be a JSON integer: 1.0 is refused even when kSceneFileVersion is 1.
    if (version == root.end() || !version->is_number_integer() || *version != kSceneFileVersion) {
      return Fail("", std::string("no \"") + kFormatKey + "\": " +
                          std::to_string(kSceneFileVersion) + " (not a scene file of this format)");
    }
    if ((filter_ & kSceneFilterMaterials) && !ReadMaterials(root)) return false;
    if ((filter_ & kSceneFilterObjects) && !ReadObjects(root)) return false;
    if ((filter_ & kSceneFilterRenderSettings) && !ReadRenderSettings(root)) return false;
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  // Always false, so that callers can `return Fail(...)`. Members are appended to a place ending
  // in ".", e.g. "objects[0].children[1]." + "type" gives "objects[0].children[1].type: not an
  // integer".
  bool Fail(const std::string& where, const std::string& what) {
    error_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  // `member` of `object` when present; null when left out.
  static const json* Member(const json& object, const char* member) {
    const auto it = object.find(member);
    return it == object.end() ? nullptr : &*it;
  }

  // A left-out list is no fault: `*array` becomes null and the answer is true, so every caller
  // tests the pointer before it walks the list.
  bool ReadArray(const json& object, const char* member, const std::string& where,
                 const json** array) {
    *array = Member(object, member);
    if (*array && !(*array)->is_array()) return Fail(where + member, "not a list");
    return true;
  }

  // Float numbers such as 2.0 are refused. An unsigned value is checked only against the top of
  // the range, e.g. 3000000000 > 2147483647 fails; a signed one is checked at both ends.
  bool ReadInt(const json& value, const std::string& where, Int32* out) {
    if (!value.is_number_integer()) return Fail(where, "not an integer");
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > std::numeric_limits<Int32>::max()
            : (value.get<std::int64_t>() < std::numeric_limits<Int32>::min() ||
               value.get<std::int64_t>() > std::numeric_limits<Int32>::max())) {
      return Fail(where, "out of the Int32 range");
    }
    *out = static_cast<Int32>(value.get<std::int64_t>());
    return true;
  }

  // Each part is any JSON number or a non-finite object, e.g. [0, 1.5, {kNonFiniteFloatKey:
  // "nan"}] gives (0, 1.5, NaN); a list of two or four parts fails.
  bool ReadVector(const json& value, const std::string& where, Vector* out) {
    if (!value.is_array() || value.size() != 3) return Fail(where, "not a vector [x, y, z]");
    Float parts[3];
    for (size_t i = 0; i < 3; ++i) {
      if (value[i].is_number()) {
        parts[i] = value[i].get<Float>();
      } else if (const std::optional<Float> special = NonFiniteFloat(value[i])) {
        parts[i] = *special;
      } else {
        return Fail(where, "not a vector [x, y, z]");
      }
    }
    *out = Vector{parts[0], parts[1], parts[2]};
    return true;
  }

  bool ReadText(const json& value, const std::string& where, String* out) {
    if (!value.is_string()) return Fail(where, "not a text");
    *out = String::FromUtf8(value.get_ref<const std::string&>());
    return true;
  }

  bool ReadType(const json& object, const std::string& where, Int32* type) {
    const json* value = Member(object, "type");
    if (!value) return Fail(where, "no \"type\"");
    return ReadInt(*value, where + "type", type);
  }

  // A typed value; `shaders` is the material whose shaders a link may name. A null value
  // leaves `*out` empty.
  bool ReadValue(const json& value, const std::string& where, const Material* shaders,
                 std::optional<ParamValue>* out) {
    // Reset first, so that a null value, which is no fault, leaves `*out` empty rather than
    // holding an earlier value.
    out->reset();
    if (value.is_null()) return true;
    // The JSON kind picks the ParamValue alternative: 3 becomes an Int32 and 3.0 a Float. Every
    // list is read as a vector, and a one-member object is read as a path or a shader link.
    if (value.is_boolean()) {
      *out = value.get<bool>();
    } else if (value.is_number_integer()) {
      Int32 v;
      if (!ReadInt(value, where, &v)) return false;
      *out = v;
    } else if (value.is_number_float()) {
      *out = value.get<Float>();
    } else if (const std::optional<Float> special = NonFiniteFloat(value)) {
      *out = *special;
    } else if (value.is_array()) {
      Vector v;
      if (!ReadVector(value, where, &v)) return false;
      *out = v;
    } else if (value.is_string()) {
      *out = String::FromUtf8(value.get_ref<const std::string&>());
    } else if (value.is_object() && value.size() == 1 && value.contains("path")) {
      String text;
      if (!ReadText(value["path"], where + ".path", &text)) return false;
      *out = HostFilename(text);
    } else if (value.is_object() && value.size() == 1 && value.contains("shader")) {
      Int32 index;
      if (!ReadInt(value["shader"], where + ".shader", &index)) return false;
      // With no material given, as for params and render settings, every shader link is refused;
      // otherwise the index must lie within that material's shader list.
      if (!shaders || index < 0 || index >= static_cast<Int32>(shaders->Shaders().size())) {
        return Fail(where, "links no shader of its material");
      }
      *out = BaseLink(shaders->Shaders()[static_cast<size_t>(index)].get());
    } else {
      return Fail(where, "not a value");
    }
    return true;
  }

  // "5" gives a one-level id and "5.2" a two-level one. "1.2.3" fails because "2.3" is not wholly
  // used by stoll.
  static bool ParseParamId(const std::string& text, ParamId* id) {
    const auto dot = text.find('.');
    auto number = [](const std::string& part, Int32* out) {
      // Eleven characters hold the widest Int32 with its sign, "-2147483648"; a part must start
      // with a digit or '-', so "+3" and " 3" fail before stoll, which would skip or take them.
      if (part.empty() || part.size() > 11) return false;
      if (!std::isdigit(static_cast<unsigned char>(part[0])) && part[0] != '-') return false;
      size_t used = 0;
      long long v = 0;
      try {
        v = std::stoll(part, &used, 10);
      } catch (...) {
        return false;
      }
      // Text left over, as in "3x", or a value outside Int32, fails; stoll throws on text with no
      // number, such as "-", and the catch turns that into a refusal.
      if (used != part.size() || v < std::numeric_limits<Int32>::min() ||
          v > std::numeric_limits<Int32>::max()) {
        return false;
      }
      *out = static_cast<Int32>(v);
      return true;
    };
    Int32 first = 0;
    Int32 second = 0;
    if (dot == std::string::npos) {
      if (!number(text, &first)) return false;
      *id = ParamId(first);
      return true;
    }
    if (!number(text.substr(0, dot), &first) || !number(text.substr(dot + 1), &second)) {
      return false;
    }
    *id = ParamId(ParamLevel{first}, ParamLevel{second});
    return true;
  }

  // A null value skips its parameter; a value the element will not take, by SetParameter's answer,
  // ends the load.
  bool ReadParams(const json& object, const std::string& where, SceneElement& element) {
    const json* params = Member(object, "params");
    if (!params) return true;
    if (!params->is_object()) return Fail(where + "params", "not an object");
    for (const auto& [key, value] : params->items()) {
      const std::string at = where + "params." + key;
      ParamId id(0);
      if (!ParseParamId(key, &id)) return Fail(at, "not a parameter id");
      std::optional<ParamValue> v;
      if (!ReadValue(value, at, nullptr, &v)) return false;
      if (v && !element.SetParameter(id, *v)) return Fail(at, "the parameter does not take it");
    }
    return true;
  }

  // Entry keys must be one-level ids. Null values are skipped, and std::visit passes each value to
  // the container setter of its own alternative.
  bool ReadEntries(const json& object, const std::string& where, const Material* shaders,
                   HostContainer& container) {
    const json* entries = Member(object, "entries");
    if (!entries) return true;
    if (!entries->is_object()) return Fail(where + "entries", "not an object");
    for (const auto& [key, value] : entries->items()) {
      const std::string at = where + "entries." + key;
      ParamId id(0);
      if (!ParseParamId(key, &id) || id.GetDepth() != 1) return Fail(at, "not an entry id");
      std::optional<ParamValue> v;
      if (!ReadValue(value, at, shaders, &v)) return false;
      if (!v) continue;
      std::visit(
          [&](const auto& typed) {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, bool>) container.SetBool(id.First().id, typed);
            if constexpr (std::is_same_v<T, Int32>) container.SetInt32(id.First().id, typed);
            if constexpr (std::is_same_v<T, Float>) container.SetFloat(id.First().id, typed);
            if constexpr (std::is_same_v<T, Vector>) container.SetVector(id.First().id, typed);
            if constexpr (std::is_same_v<T, String>) container.SetString(id.First().id, typed);
            if constexpr (std::is_same_v<T, HostFilename>)
              container.SetFilename(id.First().id, typed);
            if constexpr (std::is_same_v<T, BaseLink>)
              container.SetLink(id.First().id, typed.Get());
          },
          *v);
    }
    return true;
  }

  bool ReadName(const json& object, const std::string& where, SceneElement& element) {
    const json* name = Member(object, "name");
    if (!name) return true;
    String text;
    if (!ReadText(*name, where + "name", &text)) return false;
    element.SetName(text);
    return true;
  }

  bool ReadBool(const json& object, const char* member, const std::string& where, bool* out) {
    const json* value = Member(object, member);
    if (!value) return true;
    if (!value->is_boolean()) return Fail(where + member, "not true or false");
    *out = value->get<bool>();
    return true;
  }

  // `pred` chains each material after the one before it, so that the document keeps the file's
  // order and materialIndex counts in that order.
  bool ReadMaterials(const json& root) {
    const json* list;
    if (!ReadArray(root, "materials", "", &list)) return false;
    if (!list) return true;
    const Material* pred = nullptr;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& m = (*list)[i];
      const std::string where = "materials[" + std::to_string(i) + "].";
      if (!m.is_object()) return Fail(where, "not an object");
      Int32 type;
      if (!ReadType(m, where, &type)) return false;
      auto material = Material::Alloc(type);
      if (!material) return Fail(where, "the host cannot make the material");
      if (!ReadName(m, where, *material) || !ReadParams(m, where, *material)) return false;
      if (const json* channels = Member(m, "channels")) {
        if (!channels->is_object()) return Fail(where + "channels", "not an object");
        for (const auto& [key, on] : channels->items()) {
          ParamId id(0);
          if (!ParseParamId(key, &id) || id.GetDepth() != 1 || !on.is_boolean()) {
            return Fail(where + "channels." + key, "not a channel number with true or false");
          }
          // Channel keys are one-level ids, and each one's value must be true or false.
          material->SetChannelState(id.First().id, on.get<bool>());
        }
      }
      // Shaders first: the material's entries may link them.
      const json* shaders;
      // Shaders are made in a first pass and their entries read in a second, so that an entry of
      // shader 0 may link shader 3; the second pass finds each shader by the same index `s`.
      if (!ReadArray(m, "shaders", where, &shaders)) return false;
      for (size_t s = 0; shaders && s < shaders->size(); ++s) {
        const json& sj = (*shaders)[s];
        const std::string at = where + "shaders[" + std::to_string(s) + "].";
        if (!sj.is_object()) return Fail(at, "not an object");
        Int32 shaderType;
        if (!ReadType(sj, at, &shaderType)) return false;
        auto shader = Shader::Alloc(shaderType);
        if (!shader) return Fail(at, "the host cannot make the shader");
        if (!ReadName(sj, at, *shader) || !ReadParams(sj, at, *shader)) return false;
        material->InsertShader(std::move(shader));
      }
      for (size_t s = 0; shaders && s < shaders->size(); ++s) {
        const std::string at = where + "shaders[" + std::to_string(s) + "].";
        if (!ReadEntries((*shaders)[s], at, material.get(),
                         material->Shaders()[s]->GetSettings())) {
          return false;
        }
      }
      // The material's own entries come last, after every shader exists, so they may link any of
      // them.
      if (!ReadEntries(m, where, material.get(), material->GetSettings())) return false;
      pred = document_.InsertMaterial(std::move(material), pred);
    }
    return true;
  }

  bool ReadTag(const json& t, const std::string& where, SceneObject& object) {
    if (!t.is_object()) return Fail(where, "not an object");
    Int32 type;
    if (!ReadType(t, where, &type)) return false;
    auto tag = Tag::Alloc(type);
    if (!tag) return Fail(where, "the host cannot make the tag");
    if (!ReadName(t, where, *tag) || !ReadParams(t, where, *tag)) return false;
    // The index is still read and must be an integer even when materials are not loaded; it is
    // only range-checked and linked when they are.
    if (const json* index = Member(t, "materialIndex")) {
      Int32 i;
      if (!ReadInt(*index, where + "materialIndex", &i)) return false;
      // Without the materials loaded the link stays empty.
      if (filter_ & kSceneFilterMaterials) {
        if (i < 0 || i >= static_cast<Int32>(document_.Materials().size())) {
          return Fail(where + "materialIndex", "no such material");
        }
        tag->SetMaterial(document_.Materials()[static_cast<size_t>(i)].get());
      }
    }
    // Each tag goes after the last one, keeping the file's order.
    object.InsertTag(std::move(tag), object.Tags().empty() ? nullptr : object.Tags().back().get());
    return true;
  }

  bool ReadMode(const json& o, const char* member, const std::string& where, Int32* mode) {
    const json* value = Member(o, member);
    if (!value) return true;
    if (!ReadInt(*value, where + member, mode)) return false;
    // A left-out member keeps the kModeDefault the caller started with; any given value outside
    // the three modes ends the load.
    if (*mode != kModeOn && *mode != kModeOff && *mode != kModeDefault) {
      return Fail(where + member, "not 0, 1 or 2");
    }
    return true;
  }

  bool ReadObject(const json& o, const std::string& where, SceneObject* parent,
                  const SceneObject* pred, Int32 depth, SceneObject** made) {
    // Top-level objects are at depth 1; a deeper object is refused before anything is made, which
    // bounds the recursion through children.
    if (depth > kSceneFileMaxDepth) return Fail(where, "objects nest too deep");
    if (!o.is_object()) return Fail(where, "not an object");
    Int32 type;
    if (!ReadType(o, where, &type)) return false;
    auto object = SceneObject::Alloc(type);
    if (!object) return Fail(where, "the host cannot make the object");
    if (!ReadName(o, where, *object) || !ReadParams(o, where, *object)) return false;
    Vector v;
    if (const json* p = Member(o, "position")) {
      if (!ReadVector(*p, where + "position", &v)) return false;
      object->SetRelPos(v);
    }
    if (const json* r = Member(o, "rotation")) {
      if (!ReadVector(*r, where + "rotation", &v)) return false;
      object->SetRelRot(v);
    }
    if (const json* s = Member(o, "scale")) {
      if (!ReadVector(*s, where + "scale", &v)) return false;
      object->SetRelScale(v);
    }
    // A left-out "enabled" leaves the object enabled.
    bool enabled = true;
    if (!ReadBool(o, "enabled", where, &enabled)) return false;
    object->SetEnabled(enabled);
    Int32 editor = kModeDefault;
    Int32 render = kModeDefault;
    if (!ReadMode(o, "editorVisibility", where, &editor) ||
        !ReadMode(o, "renderVisibility", where, &render)) {
      return false;
    }
    object->SetEditorMode(editor);
    object->SetRenderMode(render);
    const json* tags;
    if (!ReadArray(o, "tags", where, &tags)) return false;
    for (size_t i = 0; tags && i < tags->size(); ++i) {
      if (!ReadTag((*tags)[i], where + "tags[" + std::to_string(i) + "].", *object)) return false;
    }
    // In the document before its children, so that they are freed with it on a later fault.
    SceneObject* placed = document_.InsertObject(std::move(object), parent, pred);
    const json* children;
    if (!ReadArray(o, "children", where, &children)) return false;
    const SceneObject* last = nullptr;
    // Each child goes after its previous sibling, whose pointer the recursive call hands back
    // through `made`.
    for (size_t i = 0; children && i < children->size(); ++i) {
      SceneObject* child = nullptr;
      if (!ReadObject((*children)[i], where + "children[" + std::to_string(i) + "].", placed, last,
                      depth + 1, &child)) {
        return false;
      }
      last = child;
    }
    *made = placed;
    return true;
  }

  // Top-level objects have no parent and start the depth count at 1.
  bool ReadObjects(const json& root) {
    const json* list;
    if (!ReadArray(root, "objects", "", &list)) return false;
    const SceneObject* last = nullptr;
    for (size_t i = 0; list && i < list->size(); ++i) {
      SceneObject* object = nullptr;
      if (!ReadObject((*list)[i], "objects[" + std::to_string(i) + "].", nullptr, last, 1,
                      &object)) {
        return false;
      }
      last = object;
    }
    return true;
  }

  bool ReadRenderSettings(const json& root) {
    const json* r = Member(root, "renderSettings");
    if (!r) return true;  // the new document's own
    // JSON null clears the document's active render settings.
    if (r->is_null()) {
      document_.SetActiveRenderSettings(nullptr);
      return true;
    }
    const std::string where = "renderSettings.";
    if (!r->is_object()) return Fail(where, "not an object or null");
    auto settings = RenderSettings::Alloc();
    HostContainer data;
    // No material is passed, so a shader link among these entries is refused.
    if (!ReadEntries(*r, where, nullptr, data)) return false;
    settings->SetData(data, false);
    const json* posts;
    if (!ReadArray(*r, "videoPosts", where, &posts)) return false;
    const VideoPost* last = nullptr;
    for (size_t i = 0; posts && i < posts->size(); ++i) {
      const json& p = (*posts)[i];
      const std::string at = where + "videoPosts[" + std::to_string(i) + "].";
      if (!p.is_object()) return Fail(at, "not an object");
      Int32 type;
      if (!ReadType(p, at, &type)) return false;
      auto post = VideoPost::Alloc(type);
      if (!post) return Fail(at, "the host cannot make the video post");
      if (!ReadName(p, at, *post) || !ReadParams(p, at, *post)) return false;
      bool enabled = true;
      if (!ReadBool(p, "enabled", at, &enabled)) return false;
      // Only a disabled post gets the bit; an enabled one is left as Alloc made it.
      if (!enabled) post->SetBit(kBitVideoPostDisabled);
      last = settings->InsertVideoPost(std::move(post), last);
    }
    document_.SetActiveRenderSettings(std::move(settings));
    return true;
  }

  Document& document_;
  Int32 filter_;
  std::string error_;
};

// With a null `error` nothing is written; otherwise the text is `scene file "PATH": what`.
void SetError(String* error, const HostFilename& path, const std::string& what) {
  if (error) *error = String::FromUtf8("scene file \"" + path.GetString().ToUtf8() + "\": " + what);
}

// Whether some object of `list` (at `depth`) or below it lies deeper than the loader takes.
// The walk stops one level past the limit, so that it never goes deeper than a load does.
bool NestsTooDeep(const std::vector<std::unique_ptr<SceneObject>>& list, Int32 depth) {
  // An empty list is tested first, so that objects at the limit depth without children pass: their
  // empty child lists return false before the depth test is reached.
  if (list.empty()) return false;
  if (depth > kSceneFileMaxDepth) return true;
  for (const auto& object : list) {
    if (NestsTooDeep(object->Children(), depth + 1)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Document> LoadDocument(const HostFilename& path, Int32 filter, String* error) {
  // The injected fault strikes before the file is touched.
  if (faults::ShouldFail(faults::Fault::kSceneLoad)) {
    SetError(error, path, "the host cannot load it");
    return nullptr;
  }
  // Tested first, so that a missing file gets its own message rather than a read failure.
  if (!GeFExist(path)) {
    SetError(error, path, "no such file");
    return nullptr;
  }
  std::string text;
  std::string reason;
  // ReadRegularFile's "too large" reason is matched here to give a scene file's own wording; any
  // other reason is passed on.
  if (!internal::ReadRegularFile(path.ToNative(), text, kSceneFileMaxBytes, reason)) {
    SetError(error, path,
             reason == "too large" ? "too large for a scene file" : "cannot be read: " + reason);
    return nullptr;
  }
  // Parsed with no callback and exceptions off: text that is not JSON gives a discarded value
  // instead of throwing.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    SetError(error, path, "not JSON text (not a scene file of this format)");
    return nullptr;
  }
  // Held for the whole read into the new document.
  const internal::SceneLoading loading;
  std::unique_ptr<Document> document = Document::Alloc();
  SceneReader reader(*document, filter);
  // On a fault the half-built document is freed as its unique_ptr leaves scope, and only the error
  // text remains.
  if (!reader.Read(root)) {
    SetError(error, path, reader.Error());
    return nullptr;
  }
  return document;
}

bool SaveDocument(const Document& document, const HostFilename& path, String* error) {
  const auto refuse = [&](const std::string& why) {
    SetError(error, path, why + "; not saved");
    return false;
  };
  // Checked before the scene is turned into JSON, which goes as deep as the objects do.
  if (NestsTooDeep(document.Objects(), 1)) {
    return refuse("objects nest deeper than " + std::to_string(kSceneFileMaxDepth) +
                  " levels, more than a scene file holds");
  }
  nlohmann::ordered_json file;
  // ordered_json keeps insertion order, so the format key stays the file's first member; the
  // scene's members follow in SceneJson's order.
  file[kFormatKey] = kSceneFileVersion;
  const nlohmann::ordered_json scene = SceneJson(document, JsonStyle::kSceneFile);
  for (const auto& [key, value] : scene.items()) file[key] = value;
  // With the replace handler, invalid UTF-8 in a text becomes U+FFFD instead of making dump throw.
  constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
  std::string text = file.dump(2, ' ', false, kReplace) + '\n';
  // Indented for people to read; a large scene whose indentation alone would pass the limit
  // is written without it.
  if (text.size() > kSceneFileMaxBytes) text = file.dump(-1, ' ', false, kReplace) + '\n';
  if (text.size() > kSceneFileMaxBytes) {
    // The limit is shifted by 20 to give whole mebibytes, rounding down.
    return refuse("the scene takes more than " + std::to_string(kSceneFileMaxBytes >> 20) +
                  " MB, more than a scene file holds");
  }
  // The file is written only when the loader takes it back whole, so that a save can never
  // leave a file that does not load.
  {
    // All parts are read back, whatever a later load may filter; a discarded parse is no object,
    // and Read then fails with "the file holds no JSON object".
    const internal::SceneLoading loading;
    std::unique_ptr<Document> check = Document::Alloc();
    SceneReader reader(*check, kSceneFilterAll);
    if (!reader.Read(json::parse(text, nullptr, false))) {
      return refuse("it would not load back (" + reader.Error() + ")");
    }
  }
  std::string reason;
  // The write follows a link at the path and replaces only a regular file; on failure the old file
  // keeps what it held.
  if (!internal::WriteFileAtomically(path.ToNative(), text, reason)) {
    return refuse("cannot be written: " + reason);
  }
  return true;
}

}  // namespace host
