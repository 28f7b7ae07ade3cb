// The fuzz targets' dictionaries (fuzz/*.dict): they parse as libFuzzer reads them, and they
// hold every word of their format, so that short fuzz runs reach past the first key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "host/prefs.h"
#include "host/scenefile.h"
#include "temp_folder.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

const fs::path kSource = LUMIVANE_SOURCE_DIR;

// The words of a dictionary file: `name="word"` lines with \\, \" and \xNN escapes; blank
// lines and lines starting with # are passed over. A line of another shape fails the test.
std::set<std::string> Words(const fs::path& file) {
  std::set<std::string> words;
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t open = line.find('"');
    if (open == std::string::npos || line.back() != '"' || open + 1 >= line.size()) {
      ADD_FAILURE() << file << ":" << number << ": not name=\"word\": " << line;
      continue;
    }
    std::string word;
    for (size_t i = open + 1; i + 1 < line.size(); ++i) {
      if (line[i] != '\\') {
        word += line[i];
      } else if (line[i + 1] == 'x' && i + 3 < line.size()) {
        word += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        word += line[++i];
      }
    }
    words.insert(word);
  }
  EXPECT_FALSE(words.empty()) << file;
  return words;
}

// Every key of a JSON text at any depth, but numbers (ids and indices).
std::set<std::string> NamedKeys(const nlohmann::json& text) {
  std::set<std::string> keys;
  const auto collect = [&keys](const nlohmann::json& value, auto&& self) -> void {
    if (value.is_object()) {
      for (const auto& [key, member] : value.items()) {
        if (key.find_first_not_of("0123456789.-") != std::string::npos) keys.insert(key);
        self(member, self);
      }
    } else if (value.is_array()) {
      for (const auto& member : value) self(member, self);
    }
  };
  collect(text, collect);
  return keys;
}

TEST(FuzzDictionaries, DescriptionFileKeysAndMarkers) {
  const std::set<std::string> words = Words(kSource / "fuzz" / "ibl_reader.dict");
  for (const char* marker : {"[Light", "[Lightsmith", "[Header]", "[Sun]"}) {
    EXPECT_TRUE(words.count(marker)) << marker;
  }
  // Every key that the demo collection's description files use, as they spell it.
  const std::regex keyLine(R"(^\s*([A-Za-z]+)\s*=)");
  size_t keys = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "examples")) {
    if (entry.path().extension() != ".ibl") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, keyLine)) continue;
      ++keys;
      EXPECT_TRUE(words.count(match[1].str())) << match[1] << " of " << entry.path();
    }
  }
  EXPECT_GT(keys, 50u);
}

// Every key that a saved scene holds: a scene with one of everything the format keeps.
TEST(FuzzDictionaries, SceneFileKeys) {
  const std::set<std::string> words = Words(kSource / "fuzz" / "scene_file.dict");
  auto doc = Document::Alloc();
  SceneObject* parent = doc->InsertObject(SceneObject::Alloc(kObjectNull), nullptr, nullptr);
  parent->SetName("parent");
  SceneObject* child = doc->InsertObject(SceneObject::Alloc(kObjectSphere), parent, nullptr);
  child->SetParameter(1, std::numeric_limits<Float>::infinity());
  Material* material = doc->InsertMaterial(Material::Alloc(kMaterialStandard));
  material->SetName("material");
  material->SetChannelState(kChannelColor, true);
  Shader* shader = material->InsertShader(Shader::Alloc(kShaderBitmap));
  shader->SetName("shader");
  shader->GetSettings().SetFilename(1000, "/sets/bg.png");
  material->GetSettings().SetLink(8000, shader);
  auto tag = Tag::Alloc(kTagTexture);
  tag->SetName("tag");
  tag->SetMaterial(material);
  child->InsertTag(std::move(tag));
  doc->GetActiveRenderSettings()->InsertVideoPost(VideoPost::Alloc(1021096));

  const test_files::TempFolder folder("lumivane-dictionary");
  const fs::path file = folder / "every-kind.c4d";
  ASSERT_TRUE(SaveDocument(*doc, HostFilename::FromNative(file)));
  const std::set<std::string> keys = NamedKeys(nlohmann::json::parse(test_files::ReadFile(file)));
  EXPECT_GT(keys.size(), 20u);
  for (const std::string& key : keys) {
    EXPECT_TRUE(words.count("\"" + key + "\":")) << key;
  }
  for (const char* value : {"\"inf\"", "\"-inf\"", "\"nan\"", "null", "true", "false"}) {
    EXPECT_TRUE(words.count(value)) << value;
  }
}

// Every word that the script reader knows, as its source spells them: the commands, the fault
// names and the words that arguments choose from.
TEST(FuzzDictionaries, SessionScriptWords) {
  const std::set<std::string> words = Words(kSource / "fuzz" / "session_script.dict");
  const std::string reader = test_files::ReadFile(kSource / "headless-host" / "session_script.cpp");
  const auto expectEvery = [&](const char* pattern, size_t atLeast) {
    const std::regex regex(pattern);
    const std::regex quoted(R"re("([^"]+)")re");
    size_t found = 0;
    for (std::sregex_iterator it(reader.begin(), reader.end(), regex), end; it != end; ++it) {
      const std::string group = (*it)[1];
      for (std::sregex_iterator word(group.begin(), group.end(), quoted); word != end; ++word) {
        ++found;
        EXPECT_TRUE(words.count((*word)[1].str())) << (*word)[1] << " of " << pattern;
      }
    }
    EXPECT_GE(found, atLeast) << pattern;
  };
  expectEvery(R"re((\{"[^"]+",\s*\{Verb::))re", 21);          // commands
  expectEvery(R"re((\{"[^"]+", Fault::))re", 13);             // faults
  expectEvery(R"re(OneOf\(\s*a\[0\],\s*\{([^}]*)\})re", 14);  // choices
  expectEvery(R"re(([!=]= "[^"]+"))re", 3);                   // load, press, --json
}

// Every key that a preference file holds: a store with a value of every type it keeps.
TEST(FuzzDictionaries, PreferenceFileKeys) {
  const std::set<std::string> words = Words(kSource / "fuzz" / "prefs_store.dict");
  const test_files::TempFolder folder("lumivane-dictionary");
  const fs::path file = folder / "prefs.json";
  ForgetPreferences();
  ASSERT_TRUE(SetPreferencesFile(file));
  HostContainer every;
  every.SetBool(1, true);
  every.SetInt32(2, 2);
  every.SetFloat(3, std::numeric_limits<Float>::infinity());
  every.SetVector(4, Vector{1, 2, 3});
  every.SetString(5, "text");
  every.SetFilename(6, "/sets");
  ASSERT_TRUE(StorePluginPreferences(1025128, every, PrefsStoreMode::kReplace));
  ForgetPreferences();
  const nlohmann::json saved = nlohmann::json::parse(test_files::ReadFile(file));
  const std::set<std::string> keys = NamedKeys(saved);
  EXPECT_EQ(keys.size(), 9u);
  for (const std::string& key : keys) {
    EXPECT_TRUE(words.count("\"" + key + "\":")) << key;
  }
  EXPECT_TRUE(words.count(saved["format"].dump())) << saved["format"];
  for (const char* value : {"\"inf\"", "\"-inf\"", "\"nan\"", "true", "false", "2147483648",
                            "18446744073709551616", "-9223372036854775809"}) {
    EXPECT_TRUE(words.count(value)) << value;
  }
}

}  // namespace
