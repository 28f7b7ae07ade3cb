// Feeds arbitrary bytes to the description-file reader as a set's file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "manager/dialog.h"
#include "scratch_folder.h"

namespace {

using namespace lumivane;

struct Fixture {
  ScratchFolder scratch{"lumivane-fuzz"};
  const std::filesystem::path& folder = scratch.path();
  SIBLDialog dialog;
  std::vector<char> buffer = std::vector<char>(kIblReadLimit);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  {
    std::ofstream out(fixture.folder / "set.ibl", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!ConstructPresetRecords(g_presets, 1)) return 0;
  SIBLDialog::ResetPresetBeforeRead(0);
  // Odd sizes also try a record that was read before, with the sun rule off.
  fixture.dialog.settings.sunFromLight = size % 2 == 0;
  const HostFilename folder = HostFilename::FromNative(fixture.folder);
  fixture.dialog.ReadIblFile(folder, "set.ibl", 0, fixture.buffer.data());
  if (size % 2 == 1) fixture.dialog.ReadIblFile(folder, "set.ibl", 0, fixture.buffer.data());

  // Everything the record claims must be there.
  const PresetRecord& r = g_presets[0];
  for (Int32 i = 0; i < r.lightCount; ++i) (void)r.lights[i].lightname.GetLength();
  for (Int32 i = 0; i < r.lightsmithCount; ++i) (void)r.lightsmiths[i].lsfile.GetLength();
  PresetRecord copy = r;
  g_presets.Reset();
  return 0;
}
