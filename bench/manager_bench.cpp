// Opening the manager on a collection of 10,000 sets through the host's window life: the layout
// built, the preferences read, every set loaded, the list view, thumbnails and status line
// filled and set 0 shown. Compare with BM_BareScanAndRead (browse_bench.cpp), which lists the
// same folders and reads the same description files without the manager.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "host/prefs.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "set_collection.h"

namespace {

using namespace lumivane;
using namespace bench;

void BM_OpenManager(benchmark::State& state) {
  SetPluginFolder(HostFilename::FromNative(fs::path(__FILE__).parent_path().parent_path()));
  // The preferences live in memory only: nothing is written while measuring.
  ForgetPreferences();
  HostContainer stored;
  stored.SetInt32(1207, 1);
  stored.SetFilename(1250, HostFilename::FromNative(TheCollection().root));
  stored.SetString(1251, "Bench");
  StorePluginPreferences(kLumivanePluginId, stored, PrefsStoreMode::kReplace);

  auto dialog = std::make_unique<SIBLDialog>();
  for (auto _ : state) {
    if (!dialog->Open(kDlgTypeAsync, kLumivanePluginId, -1, -1, 0, 0, 0)) {
      state.SkipWithError("the manager did not open");
      break;
    }
    state.PauseTiming();
    const bool shown =
        dialog->presetCount == kSetCount && dialog->currentPreset == 0 &&
        dialog->GroupMembers(gadget::kThumbnailGroup).size() == static_cast<size_t>(kSetCount);
    dialog->Close();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the manager did not show every set");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
  dialog.reset();
  ForgetPreferences();
}
BENCHMARK(BM_OpenManager)->Unit(benchmark::kMillisecond);

}  // namespace
