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
//   VEC      = [FLOAT, FLOAT, FLOAT]           x, y, z
//   FLOAT    = 12.0 | 1.5e3                    a number with a fraction or exponent
//            | { "float": "inf" }              the three Floats that JSON has no number for:
//            | { "float": "-inf" }             the infinities and NaN (its sign and payload
//            | { "float": "nan" }              are not kept)
//   VALUE    = true | false                    Bool
//            | 12                              Int32 (a number without fraction or exponent)
//            | FLOAT                           Float
//            | VEC                             vector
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
// nest at most kSceneFileMaxDepth deep (a top-level object is at depth 1), and a file holds
// at most kSceneFileMaxBytes. The host writes the JSON indented, or without any white space
// when the indented text would pass that limit.
//
// The host never writes a file that it would not load back: a save that would break one of
// these limits, or that its own loader would refuse for any other reason (an object's
// visibility other than 0, 1 or 2, say), fails with the reason and writes nothing. A save
// replaces the file as a whole (a new file beside it, renamed over it), so that a failed or
// interrupted save leaves the file that was there.
#pragma once

#include <cstddef>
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
// Larger files are refused rather than read whole into memory.
constexpr size_t kSceneFileMaxBytes = 64u << 20;

/// Loads the scene file at `path` as a new, separate document, taking what `filter` names.
/// Null when the file is missing, no regular file (a FIFO or a device is not waited on),
/// unreadable or no scene file of this format (then `error`,
/// when given, tells why), or when loading is made to fail (kSceneLoad). A tag's material
/// link is tied only when materials are loaded too.
std::unique_ptr<Document> LoadDocument(const HostFilename& path, Int32 filter,
                                       String* error = nullptr);

/// Writes `document` to `path` as a scene file, as a whole; false (and `error`) when it cannot
/// be written or would not load back, and then `path` keeps what it held.
bool SaveDocument(const Document& document, const HostFilename& path, String* error = nullptr);

}  // namespace host
