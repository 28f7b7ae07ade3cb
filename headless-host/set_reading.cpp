/*
 * Reads one set folder's description file into g_presets as its single record, in a fixed order:
 * check the folder, find the file, make one record and fill its folder and file, then read.
 * Console entries added during the read are copied to stderr.
 */
#include "set_reading.h"

#include <iostream>
#include <memory>
#include <vector>

#include "commands.h"
#include "folders.h"
#include "library/scan.h"

namespace headless {

using namespace lumivane;

// Entries before index `from` are skipped; a `from` at or past the end prints nothing.
void PrintDiagnostics(std::size_t from) {
  const auto& entries = ConsoleEntries();
  for (std::size_t i = from; i < entries.size(); ++i) {
    std::cerr << entries[i].Formatted().ToUtf8() << '\n';
  }
}

int ReadSetIntoPresets(const std::string& folderText, SIBLDialog& dialog) {
  if (!CheckFolder(folderText, "set")) return kExitNothing;
  // The record's folder is the start of every path that an apply puts into the scene.
  const HostFilename folder = HostFilename::FromNative(AbsoluteFolder(folderText));
  std::unique_ptr<BrowseFiles> browse = BrowseFiles::Alloc();
  const HostFilename iblFile = browse ? FindDescriptionFile(*browse, folder) : HostFilename();
  if (iblFile.IsEmpty()) {
    std::cerr << "headless-host: no description file (*.ibl) in " << folderText << '\n';
    return kExitNothing;
  }
  if (!ConstructPresetRecords(g_presets, 1)) {
    std::cerr << "headless-host: out of memory\n";
    return kExitNothing;
  }
  g_presets[0].folder = folder;
  g_presets[0].iblFile = iblFile;
  SIBLDialog::ResetPresetBeforeRead(0);

  std::vector<char> buffer(kIblReadLimit, 0);
  // The count is taken before the read, so only the read's diagnostics are printed. An unchanged
  // count later tells an empty file from an unreadable one.
  const std::size_t consoleStart = ConsoleEntries().size();
  const Int64 bytes = dialog.ReadIblFile(folder, iblFile, 0, buffer.data());
  PrintDiagnostics(consoleStart);
  if (bytes <= 0) {
    // The read added no console entry, so the file is reported as empty rather than unreadable.
    const bool opened = ConsoleEntries().size() == consoleStart;
    std::cerr << "headless-host: "
              << (opened ? "empty description file: " : "cannot read description file: ")
              << (folder + iblFile).GetString().ToUtf8() << '\n';
    // On failure g_presets is left with no record.
    g_presets.Reset();
    return kExitNothing;
  }
  return kExitOk;
}

}  // namespace headless
