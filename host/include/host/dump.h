// Showing a document: a readable tree for people, JSON for tools, and the undo stack.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/document.h"

namespace host {

/// The key of the JSON object that stands for a Float without a JSON number, in both styles:
/// {"float": "inf"}, {"float": "-inf"} or {"float": "nan"}.
constexpr const char* kNonFiniteFloatKey = "float";

enum class JsonStyle {
  /// Plain values: a path is its text, a material's link to one of its shaders is the shader's
  /// index in `shaders`, other links are the linked element's name (null once it is freed).
  kDump,
  /// Typed values, as scene files hold them (see scenefile.h).
  kSceneFile,
};

/// The document as one JSON object with the keys `objects` (top-level objects in order, each
/// with `name`, `type`, `params`, `rotation`, `position`, `scale`, `enabled`,
/// `editorVisibility`, `renderVisibility`, `tags` and `children`), `materials` (in list order,
/// each with `name`, `type`, `channels`, `params`, `entries` and `shaders`, and for a node
/// material in the kDump style `nodeSpace` and `graph`: `nodes`, each with `id`, `asset` and
/// `ports`, the port values that were set keyed by the port's path from its node such as
/// "</com.example.sampler.tex0/path", and `wires`, each [source node id, source port, target
/// node id, target port, wire mode] with the ports by their path below their port list) and
/// `renderSettings` (null, or `entries` and `videoPosts`). Parameter and entry ids are
/// decimal text keys, a two-level parameter id "12000.1000"; a tag that links a material has
/// `material` (its name) and `materialIndex` (its place in `materials`).
nlohmann::ordered_json SceneJson(const Document& document, JsonStyle style = JsonStyle::kDump);

/// The document as an indented tree: objects with their placement, visibility, parameters and
/// tags; materials with channels, parameters, entries, shaders and node graphs; render settings.
std::string SceneTree(const Document& document);

/// The undo stack, oldest group first, one line per record.
std::string UndoStackText(const Document& document);

/// A Float as the tree shows it: six significant digits, 0 for values closer to 0 than 1e-9,
/// and ".0" behind whole numbers so that they cannot be taken for an Int32. The JSON keeps
/// every digit.
std::string FloatText(Float value);

}  // namespace host
