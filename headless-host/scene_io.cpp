/*
 * Loads the scene a probe command works on, prints it and optionally saves it. Both functions
 * report failures on stderr with a "headless-host:" prefix instead of throwing.
 */
#include "scene_io.h"

#include <iostream>

#include "commands.h"
#include "host/dump.h"
#include "host/scenefile.h"

namespace headless {

using namespace host;

std::unique_ptr<Document> OpenScene(const std::string& file) {
  // An empty name skips loading and gives a new empty document, so a command can start from an
  // empty scene.
  if (file.empty()) return Document::Alloc();
  String error;
  std::unique_ptr<Document> document =
      LoadDocument(HostFilename::FromNative(file), kSceneFilterAll, &error);
  if (!document) std::cerr << "headless-host: " << error.ToUtf8() << '\n';
  return document;
}

int ShowAndSaveScene(const Document& document, bool json, const std::string& outFile) {
  if (json) {
    std::cout << SceneJson(document).dump(2, ' ', false,
                                          nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
  } else {
    std::cout << SceneTree(document);
  }
  // The scene is printed before the save is tried, so a failed write still leaves the printed
  // scene on stdout.
  if (outFile.empty()) return kExitOk;
  String error;
  if (!SaveDocument(document, HostFilename::FromNative(outFile), &error)) {
    std::cerr << "headless-host: " << error.ToUtf8() << '\n';
    return kExitNothing;
  }
  return kExitOk;
}

}  // namespace headless
