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

namespace {

using namespace lumivane;
namespace fs = std::filesystem;

constexpr int kSetCount = 10000;
// One name in ten holds the keyword "harbour".
constexpr int kKeywordEvery = 10;
const char* const kKeywords = "harbour, quay";

std::string SetName(int i) {
  return "Set " + std::to_string(i) + (i % kKeywordEvery == 0 ? " Harbour" : " Meadow");
}

std::string DescriptionFile(int i) {
  std::string s;
  s += "[Header]\r\nICOfile = \"thumb.jpg\"\r\nPREVIEWfile = \"preview.jpg\"\r\n";
  s += "Name = \"" + SetName(i) + "\"\r\nAuthor = \"Lumivane bench\"\r\n";
  s += "Location = \"Somewhere\"\r\nComment = \"A generated set for measuring browsing\"\r\n";
  s += "GEOlat = +51.5074\r\nGEOlong = -0.1278\r\nLink = \"http://example.invalid/\"\r\n";
  s += "Date = 2024:05:01\r\nTime = 06:30:00\r\nHeight = 1.7\r\nNorth = 0.25\r\n\r\n";
  s += "[Background]\r\nBGfile = \"bg.jpg\"\r\nBGmap = 1\r\nBGheight = 4000\r\n\r\n";
  s += "[Enviroment]\r\nEVfile = \"env.hdr\"\r\nEVmap = 1\r\nEVheight = 180\r\n\r\n";
  s += "[Reflection]\r\nREFfile = \"ref.hdr\"\r\nREFmap = 1\r\nREFheight = 1000\r\n\r\n";
  s += "[Sun]\r\nSUNcolor = 255,240,220\r\nSUNmulti = 1.2\r\nSUNu = 0.4\r\nSUNv = 0.3\r\n\r\n";
  s += "[Light1]\r\nLIGHTname = \"Fill\"\r\nLIGHTcolor = 200,210,255\r\nLIGHTmulti = 0.5\r\n";
  return s;
}

// The generated collection, made once per run: each set a folder with its description file, a
// thumbnail and a second file listed before it.
struct Collection {
  fs::path root;

  Collection() {
    root = fs::temp_directory_path() / "lumivane-bench-browse";
    fs::remove_all(root);
    for (int i = 0; i < kSetCount; ++i) {
      const fs::path folder = root / ("set" + std::to_string(100000 + i));
      fs::create_directories(folder);
      std::ofstream(folder / "set.ibl", std::ios::binary) << DescriptionFile(i);
      std::ofstream(folder / "thumb.jpg", std::ios::binary) << "jpeg";
      std::ofstream(folder / "bg.jpg", std::ios::binary) << "jpeg";
    }
  }
  ~Collection() { fs::remove_all(root); }
};

Collection& TheCollection() {
  static Collection collection;
  return collection;
}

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
