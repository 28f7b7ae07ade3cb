/*
 * Checks and normalises the folders given on the command line. CheckFolder first asks the host's
 * file call whether the folder exists and then opens a listing, reporting either failure with its
 * reason on stderr. AbsoluteFolder makes a path absolute and drops its "." parts.
 */
#include "folders.h"

#include <iostream>
#include <system_error>

#include "host/filename.h"

namespace headless {

namespace fs = std::filesystem;

bool CheckFolder(const std::string& folder, const char* kind) {
  if (!host::GeFExist(host::HostFilename::FromNative(folder), true)) {
    std::cerr << "headless-host: no such " << kind << " folder: " << folder << '\n';
    return false;
  }
  std::error_code ec;
  // Opening the listing is the test: a folder that exists but cannot be read fails here.
  const fs::directory_iterator listing(folder, ec);
  if (ec) {
    std::cerr << "headless-host: cannot list " << kind << " folder " << folder << ": "
              << ec.message() << '\n';
    return false;
  }
  return true;
}

fs::path AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  // If the path cannot be made absolute, the folder comes back as given.
  if (ec) return folder;
  // Only "." components go: a ".." after a linked folder does not lead where it reads.
  fs::path clean;
  for (const fs::path& part : absolute) {
    if (part != "." && !part.empty()) clean /= part;
  }
  return clean;
}

}  // namespace headless
