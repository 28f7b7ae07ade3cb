// Reading a collection of 10,000 sets: one ReadIblFile per set, beside a bare loop that opens
// and reads the same files without parsing them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "manager/dialog.h"

namespace {

using namespace lumivane;
namespace fs = std::filesystem;

// Every loop and item count below uses this count, and Collection makes exactly this many folders,
// so folders[i] exists for each i below it.
constexpr int kSetCount = 10000;

// A description file as real sets have them: header, three images, sun, two lights.
std::string DescriptionFile(int i) {
  std::string s;
  // Only the set number differs between files: for i = 7 the header names set7_thumb.jpg,
  // set7_preview.jpg and "Generated Set 7", with every line ended by CRLF.
  s += "[Header]\r\nICOfile = \"set" + std::to_string(i) + "_thumb.jpg\"\r\n";
  s += "PREVIEWfile = \"set" + std::to_string(i) + "_preview.jpg\"\r\n";
  s += "Name = \"Generated Set " + std::to_string(i) + "\"\r\nAuthor = \"Lumivane bench\"\r\n";
  s += "Location = \"Somewhere\"\r\nComment = \"A generated set for measuring the reader\"\r\n";
  s += "GEOlat = +51.5074\r\nGEOlong = -0.1278\r\nLink = \"http://example.invalid/\"\r\n";
  s += "Date = 2024:05:01\r\nTime = 06:30:00\r\nHeight = 1.7\r\nNorth = 0.25\r\n\r\n";
  s += "[Background]\r\nBGfile = \"bg.jpg\"\r\nBGmap = 1\r\nBGu = 0.0\r\nBGv = 0.0\r\nBGheight = "
       "4000\r\n\r\n";
  s += "[Enviroment]\r\nEVfile = \"env.hdr\"\r\nEVmap = 1\r\nEVu = 0.0\r\nEVv = 0.0\r\nEVheight = "
       "180\r\n";
  s += "EVmulti = 1.0\r\nEVgamma = 1.0\r\n\r\n";
  s += "[Reflection]\r\nREFfile = \"ref.hdr\"\r\nREFmap = 1\r\nREFu = 0.0\r\nREFv = "
       "0.0\r\nREFheight = 1000\r\n";
  s += "REFmulti = 1.0\r\nREFgamma = 1.0\r\n\r\n";
  s += "[Sun]\r\nSUNcolor = 255,240,220\r\nSUNmulti = 1.2\r\nSUNu = 0.4\r\nSUNv = 0.3\r\n\r\n";
  // Two light sections follow, Light1 named "Fill 1" and Light2 named "Fill 2".
  for (int l = 1; l <= 2; ++l) {
    s += "[Light" + std::to_string(l) + "]\r\nLIGHTname = \"Fill " + std::to_string(l) + "\"\r\n";
    s += "LIGHTcolor = 200,210,255\r\nLIGHTmulti = 0.5\r\nLIGHTu = 0.1\r\nLIGHTv = 0.2\r\n\r\n";
  }
  return s;
}

// folders[i] is set i's folder and file the name shared by all sets, so folders[i] + file is that
// set's description file, as BM_BareRead joins them.
struct Collection {
  fs::path root;
  std::vector<HostFilename> folders;
  HostFilename file = "set.ibl";

  Collection() {
    root = fs::temp_directory_path() / "lumivane-bench-reader";
    // Removing the root first keeps folders left from a run that never reached the destructor out
    // of the collection.
    fs::remove_all(root);
    for (int i = 0; i < kSetCount; ++i) {
      const fs::path folder = root / ("set" + std::to_string(i));
      fs::create_directories(folder);
      std::ofstream(folder / "set.ibl", std::ios::binary) << DescriptionFile(i);
      folders.push_back(HostFilename::FromNative(folder));
    }
  }
  ~Collection() { fs::remove_all(root); }
};

// A function-local static, so the files are written on the first call, outside any timed loop, and
// removed when the program exits.
Collection& TheCollection() {
  static Collection collection;
  return collection;
}

void BM_ReadIblFile(benchmark::State& state) {
  Collection& collection = TheCollection();
  SIBLDialog dialog;
  // Gives g_presets a record for every index passed to ReadIblFile; g_presets.Reset releases them
  // after the loop.
  ConstructPresetRecords(g_presets, kSetCount);
  std::vector<char> buffer(kIblReadLimit, 0);
  for (auto _ : state) {
    Int64 total = 0;
    for (int i = 0; i < kSetCount; ++i) {
      // Record i is reset before each read, so each pass reads into the same starting record.
      SIBLDialog::ResetPresetBeforeRead(i);
      // The summed results go to DoNotOptimize so the reads are not dropped as unused.
      total += dialog.ReadIblFile(collection.folders[i], collection.file, i, buffer.data());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
  g_presets.Reset();
}
BENCHMARK(BM_ReadIblFile)->Unit(benchmark::kMillisecond);

void BM_BareRead(benchmark::State& state) {
  Collection& collection = TheCollection();
  std::vector<char> buffer(kIblReadLimit, 0);
  for (auto _ : state) {
    size_t total = 0;
    for (int i = 0; i < kSetCount; ++i) {
      const fs::path path = (collection.folders[i] + collection.file).ToNative();
      std::FILE* f = std::fopen(path.c_str(), "rb");
      if (f == nullptr) continue;
      // Reads at most kIblReadLimit bytes, the size of the buffer also handed to ReadIblFile; a
      // file that failed to open was skipped and adds nothing.
      total += std::fread(buffer.data(), 1, buffer.size(), f);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSetCount);
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered with BENCHMARK.
BENCHMARK_MAIN();
