// Reading a set's description file (INI-style text) into a preset record.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "library/iniread.h"
#include "library/overloaded.h"
#include "manager/dialog.h"

namespace lumivane {
namespace {

constexpr Int32 kIblFileType = FourCC("C4DC");
constexpr Int32 kIblFileCreator = FourCC("C4D1");

const String kLightMarker = "[Light";
const String kLightsmithMarker = "[Lightsmith";

// Calls `process` with every line of the first `count` bytes of `buffer`. Each byte 10 or 13
// ends a line; bytes behind the last line end form no line. A line is decoded as UTF-8, a byte
// outside a valid sequence as its Windows-1252 character; NUL bytes are dropped.
template <typename Process>
void ForEachLine(const char* buffer, Int64 count, Process&& process) {
  std::string withoutNul;
  Int64 start = 0;
  for (Int64 i = 0; i < count; ++i) {
    if (buffer[i] != '\n' && buffer[i] != '\r') continue;
    std::string_view bytes(buffer + start, static_cast<size_t>(i - start));
    if (bytes.find('\0') != std::string_view::npos) {
      withoutNul.assign(bytes);
      std::erase(withoutNul, '\0');
      bytes = withoutNul;
    }
    process(String::FromUtf8(bytes, String::InvalidByte::kWindows1252));
    start = i + 1;
  }
}

// A line trimmed at its start that holds a key: its key and value. False for empty lines,
// comments, section headers, lines without "=" and lines with nothing before the "=".
bool SplitKeyLine(const String& line, String* key, String* value) {
  if (line.IsEmpty() || line[0] == U';' || line[0] == U'[') return false;
  *key = IniReader::GetKey(line);
  if (key->IsEmpty()) return false;
  *value = IniReader::GetValue(line);
  return true;
}

// A key of one of the three key tables and the field it fills, with its conversion.
template <typename Record>
struct KeyRule {
  std::u32string_view key;
  std::variant<String Record::*, Float Record::*, Int32 Record::*, Vector Record::*> field;
  bool shape = false;  // "Square" 0, "Circular" 1, anything else 0
};

// Stores `value` into the field of the first rule whose key equals `key` lower-cased.
// Answers the rule, or null for a key of no rule.
template <typename Record>
const KeyRule<Record>* StoreKey(std::span<const KeyRule<Record>> rules, const String& key,
                                const String& value, Record& record) {
  const String lower = key.ToLower();
  for (const KeyRule<Record>& rule : rules) {
    if (lower.Chars() != rule.key) continue;
    std::visit(Overloaded{
                   [&](String Record::*f) { record.*f = value; },
                   [&](Float Record::*f) { record.*f = value.ParseFloat(); },
                   [&](Int32 Record::*f) {
                     if (rule.shape) {
                       record.*f = value == "Circular" ? 1 : 0;
                     } else {
                       record.*f = value.ParseInt32();
                     }
                   },
                   [&](Vector Record::*f) { record.*f = SIBLDialog::ParseColor(value); },
               },
               rule.field);
    return &rule;
  }
  return nullptr;
}

using P = PresetRecord;
const KeyRule<P> kPresetKeys[] = {
    {U"icofile", &P::icofile},   {U"previewfile", &P::previewfile},
    {U"name", &P::name},         {U"author", &P::author},
    {U"location", &P::location}, {U"comment", &P::comment},
    {U"geolat", &P::geolat},     {U"geolong", &P::geolong},
    {U"link", &P::link},         {U"date", &P::date},
    {U"time", &P::time},         {U"height", &P::height},
    {U"north", &P::north},       {U"bgfile", &P::bgfile},
    {U"bgmap", &P::bgmap},       {U"bgu", &P::bgu},
    {U"bgv", &P::bgv},           {U"bgheight", &P::bgheight},
    {U"evfile", &P::evfile},     {U"evmap", &P::evmap},
    {U"evu", &P::evu},           {U"evv", &P::evv},
    {U"evheight", &P::evheight}, {U"evmulti", &P::evmulti},
    {U"evgamma", &P::evgamma},   {U"reffile", &P::reffile},
    {U"refmap", &P::refmap},     {U"refu", &P::refu},
    {U"refv", &P::refv},         {U"refheight", &P::refheight},
    {U"refmulti", &P::refmulti}, {U"refgamma", &P::refgamma},
    {U"suncolor", &P::suncolor}, {U"sunmulti", &P::sunmulti},
    {U"sunu", &P::sunu},         {U"sunv", &P::sunv},
};

using L = LightEntry;
const KeyRule<L> kLightKeys[] = {
    {U"lightname", &L::lightname}, {U"lightcolor", &L::lightcolor}, {U"lightmulti", &L::lightmulti},
    {U"lightu", &L::lightu},       {U"lightv", &L::lightv},
};

using S = LightsmithEntry;
const KeyRule<S> kLightsmithKeys[] = {
    {U"lsname", &S::lsname},
    {U"lsfile", &S::lsfile},
    {U"lsmaskfile", &S::lsmaskfile},
    {U"lswidth", &S::lswidth},
    {U"lsheight", &S::lsheight},
    {U"lsareawidth", &S::lsareawidth},
    {U"lsareaheight", &S::lsareaheight},
    {U"lscolor", &S::lscolor},
    {U"lsmulti", &S::lsmulti},
    {U"lsobjectfile", &S::lsobjectfile},
    {U"lsframefile", &S::lsframefile},
    {U"lsframecolor", &S::lsframecolor},
    {U"lsscale", &S::lsscale},
    {U"lsshape", &S::lsshape, true},
};

// One section pass: makes a new cleared array of `count` entries for the record and fills
// it from the key lines under each marker's section number. Keys under no valid number
// (before the first marker, behind a number text without digits, below 1 or above the count)
// are passed over.
template <typename Entry, typename Assign>
void ParseSections(const String& marker, Int32& count, std::unique_ptr<Entry[]>& entries,
                   Int64 bytes, const char* buffer, Assign assign) {
  entries = NewBlock<Entry>(count);
  if (!entries) {
    // No array: the record claims no entries.
    count = 0;
    return;
  }
  Int32 entry = -1;  // none
  ForEachLine(buffer, bytes, [&](String raw) {
    const String line = IniReader::TrimLeft(std::move(raw));
    Int32 at;
    if (line.FindFirst(marker, &at, 0)) {
      String number = line.From(at + marker.GetLength());
      if (!number.IsEmpty() && number[number.GetLength() - 1] == U']') {
        number = number.Left(number.GetLength() - 1);
      }
      bool parsed = false;
      const Int32 section = number.ParseInt32(&parsed);
      entry = parsed && section >= 1 && section <= count ? section - 1 : -1;
      return;
    }
    String key;
    String value;
    if (entry >= 0 && SplitKeyLine(line, &key, &value)) assign(key, value, entry);
  });
}

}  // namespace

Int64 SIBLDialog::ReadIblFile(const HostFilename& folder, const HostFilename& file, Int32 row,
                              char* buffer) {
  std::unique_ptr<BaseFile> reader = BaseFile::Alloc();
  if (!reader) {
    SiblDiagnostic("Failed to allocate BaseFile object.");
    return 0;
  }
  PresetRecord& preset = g_presets[row];
  if (!reader->Open(folder + file, FileOpen::kRead, FileDialog::kAny, ByteOrder::kMotorola,
                    kIblFileType, kIblFileCreator)) {
    preset.lightsmithCount = 0;
    preset.lightCount = 0;
    return 0;
  }
  const Int64 count = reader->ReadBytes(buffer, kIblReadLimit, true);
  reader->Close();

  Int32 lightsmiths = 0;
  Int32 lights = 0;
  ForEachLine(buffer, count, [&](String raw) {
    const String line = IniReader::TrimLeft(std::move(raw));
    if (line.Contains(kLightsmithMarker)) {
      ++lightsmiths;
    } else if (line.Contains(kLightMarker)) {
      ++lights;
    }
    String key;
    String value;
    if (SplitKeyLine(line, &key, &value)) AssignPresetKey(key, value, row);
  });
  preset.lightsmithCount = lightsmiths;
  preset.lightCount = lights;

  if (preset.lightsmithCount > 0) {
    ParseLightsmithSections(count, row, buffer);
  } else {
    preset.FreeLightsmiths();
  }
  if (preset.lightCount > 0) {
    ParseLightSections(count, row, buffer);
  } else {
    preset.FreeLights();
  }
  if (settings.sunFromLight) PromoteSunLight(row);
  return count;
}

void SIBLDialog::ParseLightsmithSections(Int64 count, Int32 row, const char* buffer) {
  PresetRecord& preset = g_presets[row];
  ParseSections(kLightsmithMarker, preset.lightsmithCount, preset.lightsmiths, count, buffer,
                [row](const String& key, const String& value, Int32 entry) {
                  AssignLightsmithKey(key, value, row, entry);
                });
}

void SIBLDialog::ParseLightSections(Int64 count, Int32 row, const char* buffer) {
  PresetRecord& preset = g_presets[row];
  ParseSections(kLightMarker, preset.lightCount, preset.lights, count, buffer,
                [row](const String& key, const String& value, Int32 entry) {
                  AssignLightKey(key, value, row, entry);
                });
}

void SIBLDialog::AssignPresetKey(const String& key, const String& value, Int32 row) {
  PresetRecord& preset = g_presets[row];
  const KeyRule<P>* rule = StoreKey<P>(kPresetKeys, key, value, preset);
  if (rule != nullptr && rule->key == U"suncolor") preset.hasSun = true;
}

void SIBLDialog::AssignLightKey(const String& key, const String& value, Int32 row, Int32 entry) {
  StoreKey<L>(kLightKeys, key, value, g_presets[row].lights[entry]);
}

void SIBLDialog::AssignLightsmithKey(const String& key, const String& value, Int32 row,
                                     Int32 entry) {
  StoreKey<S>(kLightsmithKeys, key, value, g_presets[row].lightsmiths[entry]);
}

void SIBLDialog::PromoteSunLight(Int32 row) {
  PresetRecord& preset = g_presets[row];
  if (preset.hasSun || preset.lightCount <= 0) return;
  for (Int32 i = 0; i < preset.lightCount; ++i) {
    const LightEntry& light = preset.lights[i];
    if (!(light.lightname.ToLower() == "sun")) continue;
    preset.suncolor = light.lightcolor;
    preset.sunmulti = light.lightmulti;
    preset.sunu = light.lightu;
    preset.sunv = light.lightv;
    preset.hasSun = true;
    for (Int32 j = i; j + 1 < preset.lightCount; ++j) preset.lights[j] = preset.lights[j + 1];
    // The last place keeps a spare entry behind the count.
    --preset.lightCount;
    return;
  }
}

Vector SIBLDialog::ParseColor(const String& text) {
  const String color = IniReader::Trim(text);
  // A search that finds nothing leaves -1 here, so blue is then read from the start.
  Int32 position = 0;
  Vector rgb;
  if (color.FindFirst(",", &position, 0)) {
    rgb.x = color.Left(position).ParseFloat() / 255.0;
  } else {
    rgb.x = 1.0;
  }
  const Int32 greenStart = position + 1;
  if (color.FindFirst(",", &position, greenStart)) {
    rgb.y = color.SubStr(greenStart, position - greenStart).ParseFloat() / 255.0;
  } else {
    rgb.y = 1.0;
  }
  rgb.z = color.From(position + 1).ParseFloat() / 255.0;
  return rgb;
}

}  // namespace lumivane
