// Reading a preference file of 100,000 keys (SetPreferencesFile: the file read, parsed and turned
// into containers), beside BM_ParseStoreText, which only parses the same text with plain
// nlohmann-json. The store is to take at most three times as long as the bare parse.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host/prefs.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

constexpr int kKeyCount = 100000;
constexpr Int32 kPlugin = 1025128;

// A store with a value of every type the file keeps, spread evenly over the keys.
struct StoreFile {
  fs::path folder =
      fs::temp_directory_path() / ("lumivane-bench-prefs-" + std::to_string(::getpid()));
  fs::path file = folder / "prefs.json";
  std::string text;

  StoreFile() {
    fs::create_directories(folder);
    HostContainer data;
    for (Int32 key = 0; key < kKeyCount; ++key) {
      switch (key % 6) {
        case 0:
          data.SetInt32(key, key * 7 - 3);
          break;
        case 1:
          data.SetBool(key, key % 4 == 1);
          break;
        case 2:
          data.SetFloat(key, key / 3.0);
          break;
        case 3:
          data.SetVector(key, Vector{key * 0.5, -1.0, 1e-3 * key});
          break;
        case 4:
          data.SetString(key, String::FromUtf8("Collection " + std::to_string(key)));
          break;
        default:
          data.SetFilename(key, HostFilename::FromNative("/sets/" + std::to_string(key)));
      }
    }
    ForgetPreferences();
    SetPreferencesFile(file);
    StorePluginPreferences(kPlugin, data, PrefsStoreMode::kReplace);
    ForgetPreferences();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
  }
  ~StoreFile() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

const StoreFile& TheStore() {
  static const StoreFile store;
  return store;
}

void BM_ReadPreferenceStore(benchmark::State& state) {
  const StoreFile& store = TheStore();
  for (auto _ : state) {
    const bool read = SetPreferencesFile(store.file);
    const HostContainer* stored = GetPluginPreferences(kPlugin);
    if (!read || stored == nullptr || stored->Entries().size() != kKeyCount) {
      state.SkipWithError("the store did not read back whole");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
  ForgetPreferences();
}
BENCHMARK(BM_ReadPreferenceStore)->Unit(benchmark::kMillisecond);

void BM_ParseStoreText(benchmark::State& state) {
  const StoreFile& store = TheStore();
  for (auto _ : state) {
    const nlohmann::json parsed = nlohmann::json::parse(store.text);
    benchmark::DoNotOptimize(parsed.size());
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_ParseStoreText)->Unit(benchmark::kMillisecond);

}  // namespace
