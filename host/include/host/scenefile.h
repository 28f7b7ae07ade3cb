// Scene files: the headless host's own format for a document on disk.
//
// A scene file is UTF-8 JSON text; its name may have any suffix (".c4d" included, so that the
// object and frame files that sIBL sets name load as they are). The top level is one object:
//
//   {
//     "lumivaneScene": 1,                       required: the format and its version
//     "objects": [OBJECT, ...],                 top-level objects, in order
//     "materials": [MATERIAL, ...],             the material list, in order
//     "renderSettings": SETTINGS or null        null: the document has none; key left out:
//   }                                           a new document's render settings
//
//   OBJECT   = { "type": Int32, "name": text, "params": PARAMS,
//                "position": VEC, "rotation": VEC (heading, pitch, bank in radians),
//                "scale": VEC, "enabled": bool, "editorVisibility": 0 on | 1 off | 2 default,
//                "renderVisibility": same, "tags": [TAG, ...], "children": [OBJECT, ...] }
//   TAG      = { "type": Int32, "name": text, "params": PARAMS,
//                "materialIndex": the linked material's place in "materials" }
//   MATERIAL = { "type": Int32, "name": text, "channels": { "0": bool, ... },
//                "params": PARAMS, "entries": ENTRIES, "shaders": [SHADER, ...] }
//   SHADER   = { "type": Int32, "name": text, "params": PARAMS, "entries": ENTRIES }
//   SETTINGS = { "entries": ENTRIES,
//                "videoPosts": [{ "type": Int32, "name": text, "enabled": bool,
//                                 "params": PARAMS }, ...] }
//   PARAMS   = { "1110": VALUE, "12000.1000": VALUE, ... }   parameter id (two levels: "a.b")
//   ENTRIES  = { "8000": VALUE, ... }                         container entry id
//   VEC      = [x, y, z]
//   VALUE    = true | false                    Bool
//            | 12                              Int32 (a number without fraction or exponent)
//            | 12.0 | 1.5e3                    Float (a number with a fraction or exponent)
//            | [x, y, z]                       vector
//            | "text"                          String
//            | { "path": "text" }              path
//            | { "shader": i }                 link to the material's i-th shader (entries of a
//                                              material or of its shaders only)
//            | null                            no value (the entry is left out)
//
// Every key but "lumivaneScene" and "type" may be left out; what is left out keeps a new
// element's default (no name, no parameters, position and rotation 0, scale 1, enabled,
// visibility 2). Keys that the format does not know are passed over, so that the JSON that
// SceneJson(document, JsonStyle::kSceneFile) writes with extra keys ("material",
// "materialIndex") reads back. Parameter data types and creators, update counts, undo
// records, node materials' graphs and links other than the two above are not kept. Objects
// nest at most kSceneFileMaxDepth deep.
#pragma once

#include <memory>

#include "host/document.h"

namespace host {

// What a load takes from the file; the rest of the loaded document is a new document's.
constexpr Int32 kSceneFilterObjects = 1;         // objects with their tags
constexpr Int32 kSceneFilterMaterials = 2;       // materials with their shaders
constexpr Int32 kSceneFilterRenderSettings = 4;  // render settings and video posts
constexpr Int32 kSceneFilterAll =
    kSceneFilterObjects | kSceneFilterMaterials | kSceneFilterRenderSettings;

constexpr Int32 kSceneFileVersion = 1;
constexpr Int32 kSceneFileMaxDepth = 200;

/// Loads the scene file at `path` as a new, separate document, taking what `filter` names.
/// Null when the file is missing, unreadable or no scene file of this format (then `error`,
/// when given, tells why), or when loading is made to fail (kSceneLoad). A tag's material
/// link is tied only when materials are loaded too.
std::unique_ptr<Document> LoadDocument(const HostFilename& path, Int32 filter,
                                       String* error = nullptr);

/// Writes `document` to `path` as a scene file; false (and `error`) when it cannot be written.
bool SaveDocument(const Document& document, const HostFilename& path, String* error = nullptr);

}  // namespace host
