#include "host/prefs.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "host/console.h"
#include "host/faults.h"
#include "safe_io.h"

namespace host {
namespace {

using json = nlohmann::ordered_json;

const char* const kFormatName = "headless-host preferences";
constexpr int kFormatVersion = 1;
/// A preference file larger than this is no preference file.
constexpr size_t kFileLimit = 64u << 20;
const char* const kAsideSuffix = ".unreadable";

using Stores = std::map<Int32, HostContainer>;

struct Storage {
  Stores stores;
  std::filesystem::path file;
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
json ValueJson(const HostContainer::Value& value) {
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
  json plugins = json::object();
  for (const auto& [pluginId, container] : stores) {
    json values = json::object();
    for (const auto& [key, value] : container.Entries()) {
      json stored = ValueJson(value);
      if (!stored.is_null()) values[std::to_string(key)] = std::move(stored);
    }
    plugins[std::to_string(pluginId)] = std::move(values);
  }
  const json root = {{"format", kFormatName}, {"version", kFormatVersion}, {"plugins", plugins}};
  return root.dump(2) + "\n";
}

// Reads one typed value; false with the reason in `why` when it is none.
bool ReadValue(const json& stored, HostContainer& container, Int32 key, std::string& why) {
  if (!stored.is_object() || stored.size() != 1) {
    why = "a value is no object with one typed member";
    return false;
  }
  const std::string& type = stored.begin().key();
  const json& v = stored.begin().value();
  Float number = 0.0;
  if (type == "bool" && v.is_boolean()) {
    container.SetBool(key, v.get<bool>());
  } else if (type == "int" && v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
             v.get<long long>() <= INT32_MAX) {
    container.SetInt32(key, static_cast<Int32>(v.get<long long>()));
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

bool ParseFile(const std::string& text, Stores& stores, std::string& why) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    why = "it is no JSON";
    return false;
  }
  if (!root.is_object() || root.value("format", json()) != kFormatName) {
    why = "it is no preference file";
    return false;
  }
  if (root.value("version", json()) != kFormatVersion) {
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
      if (!ReadValue(stored, container, key, why)) return false;
    }
    stores[pluginId] = std::move(container);
  }
  return true;
}

// Renames `file` to the first free name beside it; the answer is the new name, or empty.
std::filesystem::path PutAside(const std::filesystem::path& file) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? std::string(kAsideSuffix) : kAsideSuffix + ("-" + std::to_string(n));
    // RENAME_NOREPLACE keeps an earlier unreadable file from being overwritten.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

String Text(const std::string& utf8) {
  return String::FromUtf8(utf8);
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
  Stores stores = state.stores;
  HostContainer& stored = stores[pluginId];
  if (mode == PrefsStoreMode::kReplace)
    stored = data;
  else
    stored.MergeFrom(data);
  stored.SetId(pluginId);

  if (!state.file.empty()) {
    std::string error;
    if (!internal::WriteFileAtomically(state.file, FileText(stores), error)) {
      ShowHostError(Text("Preferences: cannot write " + state.file.string() + ": " + error));
      return false;
    }
  }
  state.stores = std::move(stores);
  return true;
}

bool SetPreferencesFile(const std::filesystem::path& file) {
  Storage& state = State();
  state.file = file;
  state.stores.clear();
  std::error_code error_code;
  if (!std::filesystem::exists(std::filesystem::status(file, error_code))) return true;
  std::string text;
  std::string error;
  if (!internal::ReadRegularFile(file, text, kFileLimit, error)) {
    ShowHostError(Text("Preferences: cannot read " + file.string() + ": " + error +
                       "; starting without preferences"));
    return false;
  }
  Stores stores;
  std::string why;
  if (!ParseFile(text, stores, why)) {
    const std::filesystem::path aside = PutAside(file);
    if (aside.empty()) {
      // What cannot be put aside is not overwritten either: this run keeps its preferences in
      // memory only.
      state.file.clear();
      ShowHostError(Text("Preferences: " + file.string() + " cannot be read: " + why +
                         "; it could not be put aside, so preferences are kept in memory only"));
    } else {
      ShowHostError(Text("Preferences: " + file.string() + " cannot be read: " + why +
                         "; it is kept as " + aside.string() + ", starting without preferences"));
    }
    return false;
  }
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
