// The collection of 10,000 generated sets that the browsing and manager benchmarks measure on,
// made once per run in the system's temporary folder and removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

namespace fs = std::filesystem;

constexpr int kSetCount = 10000;
// One name in ten holds the keyword "harbour".
constexpr int kKeywordEvery = 10;
inline const char* const kKeywords = "harbour, quay";

inline std::string SetName(int i) {
  return "Set " + std::to_string(i) + (i % kKeywordEvery == 0 ? " Harbour" : " Meadow");
}

inline std::string DescriptionFile(int i) {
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

inline Collection& TheCollection() {
  static Collection collection;
  return collection;
}

}  // namespace bench
