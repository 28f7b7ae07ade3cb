#include "host/prefs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/faults.h"
#include "prefs_json.h"
#include "safe_io.h"

namespace host {
namespace {

// The file is read into a plain JSON object (ordered_json looks up every new key among all
// earlier ones, which made a large file take minutes) and written from an ordered one, so that
// plug-ins and keys keep their numeric order.
using ReadJson = nlohmann::json;
using WrittenJson = nlohmann::ordered_json;

const char* const kFormatName = "headless-host preferences";
constexpr int kFormatVersion = 1;
/// A preference file larger than this is no preference file.
constexpr size_t kFileLimit = 64u << 20;
const char* const kAsideSuffix = ".unreadable";

using Stores = std::map<Int32, HostContainer>;

struct Storage {
  Stores stores;
  std::filesystem::path file;
  /// Why no store is taken: the file holds something that could not be read and could not be
  /// put aside either, and is never written over. Empty while stores are taken.
  std::string refusal;
};

Storage& State() {
  static Storage storage;
  return storage;
}

std::string FloatToText(Float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

bool TextToFloat(const std::string& text, Float& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool TextToInt32(const std::string& text, Int32& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The value as the file holds it; null for a value the file does not keep.
WrittenJson ValueJson(const HostContainer::Value& value) {
  if (const auto* v = std::get_if<bool>(&value)) return {{"bool", *v}};
  if (const auto* v = std::get_if<Int32>(&value)) return {{"int", *v}};
  if (const auto* v = std::get_if<Float>(&value)) return {{"float", FloatToText(*v)}};
  if (const auto* v = std::get_if<Vector>(&value)) {
    return {{"vector", {FloatToText(v->x), FloatToText(v->y), FloatToText(v->z)}}};
  }
  if (const auto* v = std::get_if<String>(&value)) return {{"string", v->ToUtf8()}};
  if (const auto* v = std::get_if<HostFilename>(&value)) {
    return {{"path", v->GetString().ToUtf8()}};
  }
  return nullptr;
}

std::string FileText(const Stores& stores) {
  // The maps hand out every id once, in order: each member is appended as it is, past
  // ordered_json's search for an earlier one of the same name.
  WrittenJson plugins = WrittenJson::object();
  auto& pluginMembers = plugins.get_ref<WrittenJson::object_t&>();
  for (const auto& [pluginId, container] : stores) {
    WrittenJson values = WrittenJson::object();
    auto& valueMembers = values.get_ref<WrittenJson::object_t&>();
    for (const auto& [key, value] : container.Entries()) {
      WrittenJson stored = ValueJson(value);
      if (!stored.is_null()) valueMembers.emplace_back(std::to_string(key), std::move(stored));
    }
    pluginMembers.emplace_back(std::to_string(pluginId), std::move(values));
  }
  const WrittenJson root = {
      {"format", kFormatName}, {"version", kFormatVersion}, {"plugins", std::move(plugins)}};
  return root.dump(2) + "\n";
}

// Whether `object` has the member `name` and it is `expected`; compared where it is.
template <typename T>
bool HasMember(const ReadJson& object, const char* name, const T& expected) {
  const auto member = object.find(name);
  return member != object.end() && *member == expected;
}

// Whether the integer `v` is an Int32. Every integer that JSON holds within 64 bits is read
// without loss, so that a value out of range is never taken wrapped.
bool FitsInt32(const ReadJson& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= INT32_MAX;
  const std::int64_t n = v.get<std::int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// Reads one typed value of `container`; false with the reason in `why` when it is none. A value
// that is read as absent says so in `notes`.
bool ReadValue(const ReadJson& stored, HostContainer& container, Int32 key, std::string& why,
               std::vector<std::string>& notes) {
  if (!stored.is_object() || stored.size() != 1) {
    why = "a value is no object with one typed member";
    return false;
  }
  const std::string& type = stored.begin().key();
  const ReadJson& v = stored.begin().value();
  Float number = 0.0;
  if (type == "bool" && v.is_boolean()) {
    container.SetBool(key, v.get<bool>());
  } else if (type == "int" && (v.is_number_integer() || v.is_binary())) {
    if (v.is_number_integer() && FitsInt32(v)) {
      container.SetInt32(key, v.get<Int32>());
    } else {
      const std::string named =
          v.is_binary() ? std::string(v.get_binary().begin(), v.get_binary().end()) : v.dump();
      notes.push_back("key " + std::to_string(key) + " of plug-in " +
                      std::to_string(container.GetId()) + " holds " + named +
                      ", which is no Int32; it reads as absent");
    }
  } else if (type == "float" && v.is_string() && TextToFloat(v.get<std::string>(), number)) {
    container.SetFloat(key, number);
  } else if (type == "vector" && v.is_array() && v.size() == 3) {
    Float xyz[3] = {};
    for (size_t i = 0; i < 3; ++i) {
      if (!v[i].is_string() || !TextToFloat(v[i].get<std::string>(), xyz[i])) {
        why = "key " + std::to_string(key) + ": a vector needs three float texts";
        return false;
      }
    }
    container.SetVector(key, Vector{xyz[0], xyz[1], xyz[2]});
  } else if (type == "string" && v.is_string()) {
    container.SetString(key, String::FromUtf8(v.get<std::string>()));
  } else if (type == "path" && v.is_string()) {
    container.SetFilename(key, HostFilename(String::FromUtf8(v.get<std::string>())));
  } else {
    why = "key " + std::to_string(key) + ": no valid value of type \"" + type + "\"";
    return false;
  }
  return true;
}

// Reads the file's `text` into `stores`; false with the reason in `why` when it is no
// preference file. `notes` gets a line for each value that is read as absent.
bool ParseFile(const std::string& text, Stores& stores, std::string& why,
               std::vector<std::string>& notes) {
  ReadJson root;
  if (!internal::ReadPrefsJson(text, root, why)) return false;
  if (!root.is_object() || !HasMember(root, "format", kFormatName)) {
    why = "it is no preference file";
    return false;
  }
  if (!HasMember(root, "version", kFormatVersion)) {
    why = "its version is not " + std::to_string(kFormatVersion);
    return false;
  }
  const auto plugins = root.find("plugins");
  if (plugins == root.end() || !plugins->is_object()) {
    why = "it has no plug-in list";
    return false;
  }
  for (const auto& [idText, values] : plugins->items()) {
    Int32 pluginId = 0;
    if (!TextToInt32(idText, pluginId) || !values.is_object()) {
      why = "plug-in \"" + idText + "\" is no plug-in id with its values";
      return false;
    }
    HostContainer container(pluginId);
    for (const auto& [keyText, stored] : values.items()) {
      Int32 key = 0;
      if (!TextToInt32(keyText, key)) {
        why = "\"" + keyText + "\" is no key";
        return false;
      }
      if (!ReadValue(stored, container, key, why, notes)) return false;
    }
    stores[pluginId] = std::move(container);
  }
  return true;
}

// Renames `file` to the first free name beside it; the answer is the new name, or empty with
// the reason in `error`.
std::filesystem::path PutAside(const std::filesystem::path& file, std::string& error) {
  constexpr int kMostAsideNames = 999;
  for (int n = 1; n <= kMostAsideNames; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? std::string(kAsideSuffix) : kAsideSuffix + ("-" + std::to_string(n));
    // RENAME_NOREPLACE keeps an earlier unreadable file from being overwritten.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return {};
    }
  }
  error = "every name for it is taken";
  return {};
}

String Text(const std::string& utf8) {
  return String::FromUtf8(utf8);
}

// The preference file cannot be read, for the reason `why`. What it holds is never written
// over: a regular file is renamed aside, and the next store starts a new one. Anything else at
// its place (a folder, a device), or a file that cannot be renamed, stays as it is, and every
// store is refused while this file is chosen. The answer is false, for SetPreferencesFile.
bool SetAside(const std::filesystem::path& file, const std::string& why) {
  Storage& state = State();
  const std::string unreadable = file.string() + " cannot be read: " + why;
  std::string error;
  // For a link, the file it points at goes aside; the link stays and leads to the next store.
  const std::filesystem::path target = internal::LinkTarget(file, error);
  std::filesystem::path aside;
  if (target.empty()) {
    // The links went round in a circle: `error` says so.
  } else if (!internal::IsRegularFile(target)) {
    error = "only a regular file is";
  } else {
    aside = PutAside(target, error);
  }
  if (aside.empty()) {
    state.refusal = unreadable + ", and it is not put aside: " + error;
    ShowHostError(
        Text("Preferences: " + state.refusal + "; no preferences are stored in this run"));
  } else {
    ShowHostError(Text("Preferences: " + unreadable + "; it is kept as " + aside.string() +
                       ", starting without preferences"));
  }
  return false;
}

}  // namespace

const HostContainer* GetPluginPreferences(Int32 pluginId) {
  const Stores& stores = State().stores;
  const auto it = stores.find(pluginId);
  return it == stores.end() ? nullptr : &it->second;
}

bool StorePluginPreferences(Int32 pluginId, const HostContainer& data, PrefsStoreMode mode) {
  if (faults::ShouldFail(faults::Fault::kPrefsStore)) return false;
  Storage& state = State();
  if (!state.refusal.empty()) {
    ShowHostError(Text("Preferences: not stored: " + state.refusal));
    return false;
  }
  Stores stores = state.stores;
  HostContainer& stored = stores[pluginId];
  if (mode == PrefsStoreMode::kReplace)
    stored = data;
  else
    stored.MergeFrom(data);
  stored.SetId(pluginId);

  if (!state.file.empty()) {
    const std::string text = FileText(stores);
    if (text.size() > kFileLimit) {
      ShowHostError(Text("Preferences: cannot write " + state.file.string() + ": it would be " +
                         std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(kFileLimit >> 20) + " MB that can be read back"));
      return false;
    }
    std::string error;
    if (!internal::WriteFileAtomically(state.file, text, error)) {
      ShowHostError(Text("Preferences: cannot write " + state.file.string() + ": " + error));
      return false;
    }
  }
  state.stores = std::move(stores);
  return true;
}

bool SetPreferencesFile(const std::filesystem::path& file) {
  Storage& state = State();
  state = Storage();
  state.file = file;
  struct stat status {};
  const bool present = ::stat(file.c_str(), &status) == 0;
  const int lookError = present ? 0 : errno;
  // No file, or a link to none, is a first run. Any other failure leaves unknown what is there,
  // and nothing may be written over it.
  if (!present && lookError != ENOENT) {
    state.refusal = file.string() + " cannot be read: " + std::strerror(lookError);
    ShowHostError(
        Text("Preferences: " + state.refusal + "; no preferences are stored in this run"));
    return false;
  }
  // What stores of earlier runs left when they were cut short; a store that another running
  // host is writing now stays.
  internal::RemoveStaleTemporaries(file);
  if (!present) return true;
  std::string text;
  std::string error;
  if (!internal::ReadRegularFile(file, text, kFileLimit, error)) return SetAside(file, error);
  Stores stores;
  std::string why;
  std::vector<std::string> notes;
  if (!ParseFile(text, stores, why, notes)) return SetAside(file, why);
  for (const std::string& note : notes) ShowHostError(Text("Preferences: " + note));
  state.stores = std::move(stores);
  return true;
}

const std::filesystem::path& PreferencesFile() {
  return State().file;
}

void ForgetPreferences() {
  State() = Storage();
}

}  // namespace host
