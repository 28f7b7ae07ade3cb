// Reading a set's description file (INI-style text) into a preset record.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/iniread.h"
#include "library/overloaded.h"
#include "manager/dialog.h"

namespace lumivane {
namespace {

constexpr Int32 kIblFileType = FourCC("C4DC");
constexpr Int32 kIblFileCreator = FourCC("C4D1");

constexpr std::string_view kLightMarker = "[Light";
constexpr std::string_view kLightsmithMarker = "[Lightsmith";

// Byte-order marks that editors put at the start of a text file.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool EndsLine(char c) {
  return c == '\n' || c == '\r';
}

// A UTF-16 text (after its mark) as UTF-8. A unit of a surrogate pair without its partner
// becomes U+FFFD; an odd last byte is no unit.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  const auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  String text;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t c = unit(at);
    if (isHigh(c) && at + 3 < bytes.size() && isLow(unit(at + 2))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (isHigh(c) || isLow(c)) {
      c = 0xFFFD;
    }
    text += c;
  }
  return text.ToUtf8();
}

// The text of a description file as the passes walk it: its bytes without a leading byte-order
// mark (a UTF-16 file decoded to UTF-8), and without the line that the read limit cut, which
// is incomplete. Every other last line counts, with a line end or without one.
class DescriptionText {
 public:
  DescriptionText(const char* buffer, Int64 count, bool cut) {
    std::string_view bytes(buffer, static_cast<size_t>(count));
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark)) {
      decoded_ = Utf16ToUtf8(bytes.substr(2), bytes.starts_with(kUtf16BigEndianMark));
      bytes = decoded_;
    } else if (bytes.starts_with(kUtf8Mark)) {
      bytes.remove_prefix(kUtf8Mark.size());
    }
    if (cut) {
      size_t end = bytes.size();
      while (end > 0 && !EndsLine(bytes[end - 1])) --end;
      bytes = bytes.substr(0, end);
    }
    text_ = bytes;
  }
  const char* data() const { return text_.data(); }
  Int64 size() const { return static_cast<Int64>(text_.size()); }

 private:
  std::string decoded_;
  std::string_view text_;
};

// Walks the lines of the first `count` bytes of `buffer`, each with its leading white space
// removed. Each byte 10 or 13 ends a line, and the bytes behind the last line end form the
// last line. NUL bytes are no part of a line. A line stays bytes: keys and markers are ASCII,
// and only the values that are stored are decoded.
class LineWalk {
 public:
  LineWalk(const char* buffer, Int64 count)
      : text_(buffer, static_cast<size_t>(count)),
        hasNul_(text_.find('\0') != std::string_view::npos) {}

  /// Steps to the next line that is not empty (an empty line carries nothing, and every CR LF
  /// pair makes one); false behind the last.
  bool Next() {
    while (next_ < text_.size() && EndsLine(text_[next_])) ++next_;
    if (next_ >= text_.size()) return false;
    start_ = next_;
    const size_t end = std::min(Find('\r', cr_), Find('\n', lf_));
    line_ = text_.substr(start_, end - start_);
    next_ = end + 1;
    if (hasNul_ && line_.find('\0') != std::string_view::npos) {
      withoutNul_.assign(line_);
      std::erase(withoutNul_, '\0');
      line_ = withoutNul_;
    }
    line_ = ini::TrimLeft(line_);
    return true;
  }
  std::string_view Line() const { return line_; }
  /// Where the line's bytes begin in the buffer.
  size_t Start() const { return start_; }

 private:
  // The next `c` from the line's start on (the end of the text when there is none); `found`
  // keeps the last answer, which holds until the walk passes it.
  size_t Find(char c, size_t& found) {
    if (found == kNotSearched || found < start_) {
      const void* at = std::memchr(text_.data() + start_, c, text_.size() - start_);
      found = at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }
    return found;
  }

  std::string_view text_;
  bool hasNul_;
  size_t next_ = 0;
  size_t start_ = 0;
  static constexpr size_t kNotSearched = std::string_view::npos;
  size_t cr_ = kNotSearched;
  size_t lf_ = kNotSearched;
  std::string_view line_;
  std::string withoutNul_;
};

// A line trimmed at its start that holds a key: its key and value, views into the line. False
// for empty lines, comments, section headers, lines without "=" and lines with nothing before
// the "=".
bool SplitKeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  if (line.empty() || line[0] == ';' || line[0] == '[') return false;
  const ini::KeyValue<char> split = ini::Split(line);
  *key = split.key;
  *value = split.value;
  return !key->empty();
}

// Keys of the tables are at most this long; a longer key matches none.
constexpr size_t kLongestKey = 16;

// `key` with its ASCII letters lower-cased into `room`; the empty view for a key longer than
// any of the tables. Every key of the tables is lower-case ASCII, so a key with any other
// character cannot match one, whatever its case.
std::string_view LowerKey(std::string_view key, std::array<char, kLongestKey>& room) {
  if (key.size() > room.size()) return {};
  for (size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    room[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::string_view(room.data(), key.size());
}

// A key of one of the three key tables and the field it fills, with its conversion.
template <typename Record>
struct KeyRule {
  std::string_view key;
  std::variant<String Record::*, Float Record::*, Int32 Record::*, Vector Record::*> field;
  bool shape = false;  // "Square" 0, "Circular" 1, anything else 0
};

// A key table's rules by the length of their keys, so that a lookup compares a key only with
// the few rules whose keys are as long, in table order.
template <typename Record>
class KeyTable {
 public:
  explicit KeyTable(std::span<const KeyRule<Record>> rules) {
    for (const KeyRule<Record>& rule : rules) byLength_.at(rule.key.size()).push_back(&rule);
  }
  /// The rule of `lowerKey` (lower-cased, at most kLongestKey long), or null.
  const KeyRule<Record>* Find(std::string_view lowerKey) const {
    for (const KeyRule<Record>* rule : byLength_[lowerKey.size()]) {
      if (rule->key[0] == lowerKey[0] && rule->key == lowerKey) return rule;
    }
    return nullptr;
  }

 private:
  std::array<std::vector<const KeyRule<Record>*>, kLongestKey + 1> byLength_;
};

// Stores `value` into the field of the rule whose key equals `key` lower-cased. A text value
// is decoded as UTF-8, a byte outside a valid sequence as its Windows-1252 character. Answers
// the rule, or null for a key of no rule.
template <typename Record>
const KeyRule<Record>* StoreKey(const KeyTable<Record>& table, std::string_view key,
                                std::string_view value, Record& record) {
  std::array<char, kLongestKey> room;
  const KeyRule<Record>* rule = table.Find(LowerKey(key, room));
  if (rule == nullptr) return nullptr;
  std::visit(Overloaded{
                 [&](String Record::*f) {
                   (record.*f).AssignUtf8(value, String::InvalidByte::kWindows1252);
                 },
                 [&](Float Record::*f) { record.*f = String::ParseFloat(value); },
                 [&](Int32 Record::*f) {
                   if (rule->shape) {
                     record.*f = value == "Circular" ? 1 : 0;
                   } else {
                     record.*f = String::ParseInt32(value);
                   }
                 },
                 [&](Vector Record::*f) { record.*f = SIBLDialog::ParseColor(value); },
             },
             rule->field);
  return rule;
}

using P = PresetRecord;
const KeyRule<P> kPresetKeys[] = {
    {"icofile", &P::icofile},   {"previewfile", &P::previewfile},
    {"name", &P::name},         {"author", &P::author},
    {"location", &P::location}, {"comment", &P::comment},
    {"geolat", &P::geolat},     {"geolong", &P::geolong},
    {"link", &P::link},         {"date", &P::date},
    {"time", &P::time},         {"height", &P::height},
    {"north", &P::north},       {"bgfile", &P::bgfile},
    {"bgmap", &P::bgmap},       {"bgu", &P::bgu},
    {"bgv", &P::bgv},           {"bgheight", &P::bgheight},
    {"evfile", &P::evfile},     {"evmap", &P::evmap},
    {"evu", &P::evu},           {"evv", &P::evv},
    {"evheight", &P::evheight}, {"evmulti", &P::evmulti},
    {"evgamma", &P::evgamma},   {"reffile", &P::reffile},
    {"refmap", &P::refmap},     {"refu", &P::refu},
    {"refv", &P::refv},         {"refheight", &P::refheight},
    {"refmulti", &P::refmulti}, {"refgamma", &P::refgamma},
    {"suncolor", &P::suncolor}, {"sunmulti", &P::sunmulti},
    {"sunu", &P::sunu},         {"sunv", &P::sunv},
};

using L = LightEntry;
const KeyRule<L> kLightKeys[] = {
    {"lightname", &L::lightname}, {"lightcolor", &L::lightcolor}, {"lightmulti", &L::lightmulti},
    {"lightu", &L::lightu},       {"lightv", &L::lightv},
};

using S = LightsmithEntry;
const KeyRule<S> kLightsmithKeys[] = {
    {"lsname", &S::lsname},
    {"lsfile", &S::lsfile},
    {"lsmaskfile", &S::lsmaskfile},
    {"lswidth", &S::lswidth},
    {"lsheight", &S::lsheight},
    {"lsareawidth", &S::lsareawidth},
    {"lsareaheight", &S::lsareaheight},
    {"lscolor", &S::lscolor},
    {"lsmulti", &S::lsmulti},
    {"lsobjectfile", &S::lsobjectfile},
    {"lsframefile", &S::lsframefile},
    {"lsframecolor", &S::lsframecolor},
    {"lsscale", &S::lsscale},
    {"lsshape", &S::lsshape, true},
};

const KeyTable<P> kPresetTable{kPresetKeys};
const KeyTable<L> kLightTable{kLightKeys};
const KeyTable<S> kLightsmithTable{kLightsmithKeys};

// One section pass: makes a new cleared array of `count` entries for the record and fills
// it from the key lines under each marker's section number. Keys under no valid number
// (before the first marker, behind a number text without digits, below 1 or above the count)
// are passed over. False when the array could not be made: the record then claims no entries.
template <typename Entry, typename Assign>
bool ParseSections(std::string_view marker, Int32& count, std::unique_ptr<Entry[]>& entries,
                   Int64 bytes, const char* buffer, Assign assign) {
  entries = NewBlock<Entry>(count);
  if (!entries) {
    count = 0;
    return false;
  }
  Int32 entry = -1;  // none
  for (LineWalk lines(buffer, bytes); lines.Next();) {
    const std::string_view line = lines.Line();
    const size_t at = line.find(marker);
    if (at != std::string_view::npos) {
      std::string_view number = line.substr(at + marker.size());
      if (number.ends_with(']')) number.remove_suffix(1);
      bool parsed = false;
      const Int32 section = String::ParseInt32(number, &parsed);
      entry = parsed && section >= 1 && section <= count ? section - 1 : -1;
      continue;
    }
    std::string_view key;
    std::string_view value;
    if (entry >= 0 && SplitKeyLine(line, &key, &value)) assign(key, value, entry);
  }
  return true;
}

}  // namespace

std::unique_ptr<BaseFile> SIBLDialog::NewIblReader() {
  std::unique_ptr<BaseFile> reader = BaseFile::Alloc();
  if (!reader) SiblDiagnostic("Failed to allocate BaseFile object.");
  return reader;
}

Int64 SIBLDialog::ReadIblFile(const HostFilename& folder, const HostFilename& file, Int32 row,
                              char* buffer) {
  const std::unique_ptr<BaseFile> reader = NewIblReader();
  return reader ? ReadIblFile(*reader, folder, file, row, buffer) : 0;
}

Int64 SIBLDialog::ReadIblFile(BaseFile& reader, const HostFilename& folder,
                              const HostFilename& file, Int32 row, char* buffer) {
  PresetRecord& preset = g_presets[row];
  if (!reader.Open(folder + file, FileOpen::kRead, FileDialog::kAny, ByteOrder::kMotorola,
                   kIblFileType, kIblFileCreator)) {
    preset.lightsmithCount = 0;
    preset.lightCount = 0;
    preset.descriptionRead = false;
    return 0;
  }
  const Int64 count = reader.ReadBytes(buffer, kIblReadLimit, true);
  const bool cut = count >= kIblReadLimit && reader.GetLength() > count;
  reader.Close();
  const DescriptionText text(buffer, std::max<Int64>(count, 0), cut);

  // Where the first marker line of each kind begins: a section pass has nothing to store
  // before it, so it starts there.
  size_t firstLightsmith = 0;
  size_t firstLight = 0;
  Int32 lightsmiths = 0;
  Int32 lights = 0;
  for (LineWalk lines(text.data(), text.size()); lines.Next();) {
    const std::string_view line = lines.Line();
    // Every Lightsmith marker holds the light marker too, and counts as Lightsmith only.
    const size_t light = line.find(kLightMarker);
    if (light != std::string_view::npos) {
      if (lights + lightsmiths == 0) firstLight = lines.Start();
      if (line.find(kLightsmithMarker, light) != std::string_view::npos) {
        if (lightsmiths++ == 0) firstLightsmith = lines.Start();
      } else {
        ++lights;
      }
    }
    std::string_view key;
    std::string_view value;
    if (SplitKeyLine(line, &key, &value)) AssignPresetKey(key, value, row);
  }
  preset.lightsmithCount = lightsmiths;
  preset.lightCount = lights;

  const auto from = [&](size_t start) { return text.size() - static_cast<Int64>(start); };
  bool entriesKept = true;
  if (preset.lightsmithCount > 0) {
    entriesKept =
        ParseLightsmithSections(from(firstLightsmith), row, text.data() + firstLightsmith);
  } else {
    preset.FreeLightsmiths();
  }
  if (preset.lightCount > 0) {
    entriesKept =
        ParseLightSections(from(firstLight), row, text.data() + firstLight) && entriesKept;
  } else {
    preset.FreeLights();
  }
  if (settings.sunFromLight) PromoteSunLight(row);
  // Built without its lights or cards, the set would not be the one its file describes: it is
  // listed, but counts as not read, so that it is not applied.
  if (!entriesKept) {
    SiblDiagnostic(String("Lumivane: not enough memory for the lights and Lightsmith cards of the "
                          "preset in ") +
                   folder.GetString() + String(", so it cannot be applied."));
  }
  preset.descriptionRead = count > 0 && entriesKept;
  return count;
}

bool SIBLDialog::ParseLightsmithSections(Int64 count, Int32 row, const char* buffer) {
  PresetRecord& preset = g_presets[row];
  return ParseSections(kLightsmithMarker, preset.lightsmithCount, preset.lightsmiths, count, buffer,
                       [row](std::string_view key, std::string_view value, Int32 entry) {
                         AssignLightsmithKey(key, value, row, entry);
                       });
}

bool SIBLDialog::ParseLightSections(Int64 count, Int32 row, const char* buffer) {
  PresetRecord& preset = g_presets[row];
  return ParseSections(kLightMarker, preset.lightCount, preset.lights, count, buffer,
                       [row](std::string_view key, std::string_view value, Int32 entry) {
                         AssignLightKey(key, value, row, entry);
                       });
}

void SIBLDialog::AssignPresetKey(std::string_view key, std::string_view value, Int32 row) {
  PresetRecord& preset = g_presets[row];
  const KeyRule<P>* rule = StoreKey(kPresetTable, key, value, preset);
  if (rule != nullptr && rule->key == "suncolor") preset.hasSun = true;
}

void SIBLDialog::AssignLightKey(std::string_view key, std::string_view value, Int32 row,
                                Int32 entry) {
  StoreKey(kLightTable, key, value, g_presets[row].lights[entry]);
}

void SIBLDialog::AssignLightsmithKey(std::string_view key, std::string_view value, Int32 row,
                                     Int32 entry) {
  StoreKey(kLightsmithTable, key, value, g_presets[row].lightsmiths[entry]);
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

Vector SIBLDialog::ParseColor(std::string_view text) {
  const std::string_view color = ini::Trim(text);
  // Positions as the host's find answers them: -1 for a search that finds nothing, so that
  // blue is then read from the start.
  const auto findComma = [&](size_t from) -> Int64 {
    const size_t at = color.find(',', from);
    return at == std::string_view::npos ? -1 : static_cast<Int64>(at);
  };
  Vector rgb;
  Int64 position = findComma(0);
  rgb.x = position >= 0 ? String::ParseFloat(color.substr(0, static_cast<size_t>(position))) / 255.0
                        : 1.0;
  const auto greenStart = static_cast<size_t>(position + 1);
  position = findComma(greenStart);
  rgb.y = position >= 0 ? String::ParseFloat(color.substr(
                              greenStart, static_cast<size_t>(position) - greenStart)) /
                              255.0
                        : 1.0;
  rgb.z = String::ParseFloat(color.substr(static_cast<size_t>(position + 1))) / 255.0;
  return rgb;
}

}  // namespace lumivane
