// Applying a set to a large scene: "Apply preset" over a document of many top-level objects
// (the clean-up walks every sibling chain to hide earlier sets and switch lights off), and the
// bare walk of the same objects with GetNext and GetPred. Both should grow linearly with the
// number of objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/document.h"
#include "manager/dialog.h"
#include "scene/scene_names.h"

namespace {

using namespace lumivane;
namespace fs = std::filesystem;

// A document of `count` top-level objects: nulls with one light in a hundred, and an earlier
// set's group every thousand objects for the clean-up to hide.
std::unique_ptr<Document> LargeScene(Int32 count) {
  std::unique_ptr<Document> doc = Document::Alloc();
  const SceneObject* last = nullptr;
  for (Int32 i = 0; i < count; ++i) {
    auto object = SceneObject::Alloc(i % 100 == 0 ? kObjectLight : kObjectNull);
    object->SetName(i % 1000 == 0 ? kSetNullName : String::FromInt(i));
    last = doc->InsertObject(std::move(object), nullptr, last);
  }
  return doc;
}

// One set on disk with its three images, as the manager's current and only preset.
struct BenchSet {
  fs::path folder = fs::temp_directory_path() / "lumivane-bench-scene";

  BenchSet() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* image : {"bg.jpg", "env.hdr", "ref.hdr"}) {
      std::ofstream(folder / image, std::ios::binary) << "image";
    }
  }
  ~BenchSet() { fs::remove_all(folder); }

  void Load(SIBLDialog& dialog) const {
    ConstructPresetRecords(g_presets, 1);
    PresetRecord& r = g_presets[0];
    r.folder = HostFilename::FromNative(folder);
    r.name = "Bench Set";
    r.bgfile = "bg.jpg";
    r.evfile = "env.hdr";
    r.reffile = "ref.hdr";
    r.hasSun = true;
    r.sunmulti = 1.0;
    r.sunu = 0.25;
    r.sunv = 0.25;
    dialog.presetCount = 1;
    dialog.currentPreset = 0;
    dialog.settings.lightsOff = true;  // one more walk over every object
  }
};

void BM_ApplyOverTopLevelObjects(benchmark::State& state) {
  const Int32 count = static_cast<Int32>(state.range(0));
  const BenchSet set;
  SIBLDialog dialog;
  set.Load(dialog);
  for (auto _ : state) {
    state.PauseTiming();
    SetActiveDocument(LargeScene(count));
    state.ResumeTiming();
    if (!dialog.ApplyPresetStandard()) {
      state.SkipWithError("the set was not applied");
      break;
    }
    state.PauseTiming();
    SetActiveDocument(nullptr);
    state.ResumeTiming();
  }
  g_presets.Reset();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplyOverTopLevelObjects)
    ->ArgName("objects")
    ->Arg(10000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_WalkTopLevelObjects(benchmark::State& state) {
  const Int32 count = static_cast<Int32>(state.range(0));
  const std::unique_ptr<Document> doc = LargeScene(count);
  for (auto _ : state) {
    Int32 seen = 0;
    SceneObject* last = nullptr;
    for (SceneObject* o = doc->GetFirstObject(); o; o = o->GetNext()) {
      last = o;
      ++seen;
    }
    for (SceneObject* o = last; o; o = o->GetPred()) ++seen;
    benchmark::DoNotOptimize(seen);
    if (seen != 2 * count) state.SkipWithError("the walk missed objects");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WalkTopLevelObjects)
    ->ArgName("objects")
    ->Arg(10000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
