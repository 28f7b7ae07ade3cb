// Browsing a collection of 10,000 sets: ReloadPresets with and without filling the views, and
// ApplyFilter over the loaded sets, each beside a bare loop doing the same file or text work
// without the manager (listing the same folders and reading the same description files; finding
// the same keywords in the same names).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "manager/dialog.h"
#include "manager/gadget_ids.h"
#include "manager/lists.h"
#include "set_collection.h"

namespace {

using namespace lumivane;
using namespace bench;
namespace fs = std::filesystem;

// The manager window with its layout from the repository's res/, one collection listed.
std::unique_ptr<SIBLDialog> ManagerWindow() {
  SetPluginFolder(HostFilename::FromNative(fs::path(__FILE__).parent_path().parent_path()));
  auto dialog = std::make_unique<SIBLDialog>();
  dialog->BuildLayout();
  HostContainer columns;
  columns.SetInt32(kPresetColumnName, kListColumnText);
  dialog->presetList.SetLayout(1, columns);
  dialog->collections.Append({"Bench", HostFilename::FromNative(TheCollection().root)});
  dialog->collectionCount = 1;
  dialog->selectedCollection = 0;
  return dialog;
}

void BM_ReloadPresets(benchmark::State& state) {
  const bool fillViews = state.range(0) != 0;
  auto dialog = ManagerWindow();
  for (auto _ : state) {
    dialog->ReloadPresets(fillViews);
    benchmark::DoNotOptimize(dialog->presetCount);
  }
  if (dialog->presetCount != kSetCount) state.SkipWithError("not every set was loaded");
  state.SetItemsProcessed(state.iterations() * kSetCount);
  dialog->FreePresetsAndCollections();
  dialog->ClearPresetList();
}
BENCHMARK(BM_ReloadPresets)->ArgName("fillViews")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Listing the collection, then each set folder for its first ".ibl" entry, and reading that
// file: twice for the listing, as the scan counts before it loads.
void BM_BareScanAndRead(benchmark::State& state) {
  const fs::path& root = TheCollection().root;
  std::vector<char> buffer(kIblReadLimit, 0);
  for (auto _ : state) {
    size_t total = 0;
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<fs::path> sets;
      for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory()) sets.push_back(entry.path());
      }
      std::sort(sets.begin(), sets.end());
      for (const fs::path& set : sets) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(set)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        const auto ibl = std::find_if(files.begin(), files.end(),
                                      [](const fs::path& p) { return p.extension() == ".ibl"; });
        if (ibl == files.end() || pass == 0) continue;
        if (std::FILE* f = std::fopen(ibl->c_str(), "rb")) {
          total += std::fread(buffer.data(), 1, buffer.size(), f);
          std::fclose(f);
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
}
BENCHMARK(BM_BareScanAndRead)->Unit(benchmark::kMillisecond);

void BM_ApplyFilter(benchmark::State& state) {
  auto dialog = ManagerWindow();
  dialog->ReloadPresets(true);
  dialog->settings.filterByName = true;
  dialog->SetString(gadget::kFilterKeywords, kKeywords);
  for (auto _ : state) {
    dialog->ApplyFilter();
    state.PauseTiming();
    if (!dialog->filterOn || dialog->presetCount != kSetCount / kKeywordEvery) {
      state.SkipWithError("the filter did not find the keyword sets");
      break;
    }
    dialog->ClearFilter(true);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
  dialog->FreePresetsAndCollections();
  dialog->ClearPresetList();
}
BENCHMARK(BM_ApplyFilter)->Unit(benchmark::kMillisecond);

// The same names lower-cased and searched for the same keywords, matches copied out.
void BM_BareKeywordMatch(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < kSetCount; ++i) names.push_back(SetName(i));
  const std::vector<std::string> keywords = {"harbour", "quay"};
  for (auto _ : state) {
    std::vector<std::string> matches;
    for (const std::string& name : names) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      for (const std::string& keyword : keywords) {
        if (lower.find(keyword) != std::string::npos) {
          matches.push_back(name);
          break;
        }
      }
    }
    benchmark::DoNotOptimize(matches.data());
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
}
BENCHMARK(BM_BareKeywordMatch)->Unit(benchmark::kMillisecond);

}  // namespace
