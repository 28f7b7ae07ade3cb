// The host's preference storage: one container of typed values per plug-in id. The containers
// live in memory while the program runs and, once a file is chosen (SetPreferencesFile), in
// that file from one run of the program to the next.
//
// The file is UTF-8 JSON, one object:
//
//   {
//     "format": "headless-host preferences",
//     "version": 1,
//     "plugins": {
//       "1025128": {
//         "1205": {"path": "/opt/sIBL-Edit"},
//         "1207": {"int": 2},
//         "1210": {"bool": false},
//         "1215": {"float": "5000"},
//         "1251": {"string": "Outdoor sets"},
//         "1300": {"vector": ["1", "0.5", "0"]}
//       }
//     }
//   }
//
// Plug-in ids and keys are Int32 in decimal. Each value is an object with exactly one member,
// named after its type: "bool", "int" (Int32), "float", "vector" (three floats), "string" or
// "path". A float is a text with the shortest digits that read back to the same double, "inf",
// "-inf" and "nan" included, so that every stored Float comes back exactly. Links to scene
// elements are not written: they mean nothing to another run of the program.
//
// The file is written after every successful store, whole and atomically (a new file beside it,
// renamed over it), so that a crash or a full disk leaves the previous file as it was. When the
// file is a symbolic link, the link stays and the file it points at is the one replaced. A store
// that was cut short leaves its new file (".NAME.headless-host-writing-XXXXXX", six letters or
// digits at the end, NAME cut to 225 bytes so that any file name can be stored) behind; choosing
// the file removes those, but not the one of a store that another running host is writing at that
// moment, and no other file: a ".NAME.backup" of the person's stays. The file is always readable
// and writable by its owner. A store whose file cannot be written answers false and changes
// nothing, in memory either; so does a store whose file would be larger than the 64 MB that are
// read back, with the reason on the console.
//
// A file that cannot be read (no rights, over 64 MB, a read error) or cannot be parsed reads as
// no preferences at all, and is never written over: it is renamed aside to "NAME.unreadable"
// (or "NAME.unreadable-2", ..., never over an existing file), the console says why, and the
// next store starts a new file. A file nested deeper than 64 levels (one of preferences is five
// deep) is such a file too, wherever the depth is. When it cannot be renamed, or something other
// than a file (a folder, a device) is at its place, it stays as it is and every store of this
// run is refused, with the reason on the console. So it is when the file's place cannot even be
// looked at (links in a circle, a folder without search rights, a name too long): only a missing
// file, or a link to none, reads as no preferences without a word. An integer that is no Int32,
// however many digits it has, reads as absent, with a console line that names its key (a long
// one by its first digits and its length); the rest of the file is read. A number with a
// fraction or an exponent is no "int": the file is broken. One past the range of a float, which
// JSON allows, reads as an infinity, as other readers take it: in a member that the format
// passes over, it is passed over too.
#pragma once

#include <filesystem>

#include "host/container.h"

namespace host {

enum class PrefsStoreMode {
  kReplace,  // the stored container becomes the given one
  kMerge,    // the given keys replace or join the stored ones; other stored keys stay
};

/// The stored container of `pluginId`, or null when none is stored. The pointer holds until the
/// next store or the next SetPreferencesFile.
const HostContainer* GetPluginPreferences(Int32 pluginId);

/// Stores `data` for `pluginId`; answers whether the store took (the fault kPrefsStore refuses
/// it, and so does a file that cannot be written, one that is kept from being written over, or
/// one that would be too large to be read back).
bool StorePluginPreferences(Int32 pluginId, const HostContainer& data, PrefsStoreMode mode);

// Host side.
/// Chooses the file of the preferences and reads it: what it holds replaces every container in
/// memory. A missing file reads as no preferences; so does an unreadable one, or one whose place
/// cannot be looked at (see above), and then the answer is false.
bool SetPreferencesFile(const std::filesystem::path& file);
/// The chosen file; empty while the preferences live in memory only.
const std::filesystem::path& PreferencesFile();
/// Forgets every container and the file: the preferences live in memory only from now on.
void ForgetPreferences();

}  // namespace host
