// Feeds arbitrary bytes to the scene-file loader. Whatever loads must show, save and load
// back to the same scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/dump.h"
#include "host/scenefile.h"
#include "scratch_folder.h"

namespace {

using namespace host;

const std::filesystem::path& Folder() {
  static const ScratchFolder folder("lumivane-fuzz-scene");
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = Folder() / "input.c4d";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Odd sizes load objects only, as Lightsmith card files are loaded.
  const Int32 filter = size % 2 == 0 ? kSceneFilterAll : kSceneFilterObjects;
  const auto document = LoadDocument(HostFilename::FromNative(input), filter);
  if (!document) return 0;
  (void)SceneTree(*document);
  const auto saved = HostFilename::FromNative(Folder() / "saved.c4d");
  if (!SaveDocument(*document, saved)) std::abort();
  const auto again = LoadDocument(saved, kSceneFilterAll);
  if (!again ||
      SceneJson(*again, JsonStyle::kSceneFile) != SceneJson(*document, JsonStyle::kSceneFile)) {
    std::abort();
  }
  return 0;
}
