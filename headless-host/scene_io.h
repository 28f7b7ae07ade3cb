// Scenes of the probe commands: loading the scene a command works on, showing and saving it.
#pragma once

#include <memory>
#include <string>

#include "host/document.h"

namespace headless {

/// The scene file `file` with everything in it, or, for an empty name, a new empty document.
/// Null (with the reason on stderr) when the file does not load.
std::unique_ptr<host::Document> OpenScene(const std::string& file);

/// Prints `document` as a tree, or as JSON with `json`, and writes it to `outFile` when that
/// is not empty. Answers kExitOk, or kExitNothing when the file cannot be written.
int ShowAndSaveScene(const host::Document& document, bool json, const std::string& outFile);

}  // namespace headless
