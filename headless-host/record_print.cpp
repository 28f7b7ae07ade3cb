/*
 * Turns a preset record into ordered JSON with one key per field in a fixed order: text and file
 * names become UTF-8 strings, and colours become arrays of three numbers. Lights and Lightsmith
 * entries become arrays of objects, holding as many entries as the record's counts give. The
 * readable printout walks that same JSON, so both outputs carry the same fields.
 */
#include "record_print.h"

namespace headless {
namespace {

using lumivane::PresetRecord;
using nlohmann::ordered_json;

ordered_json Colour(const host::Vector& c) {
  return ordered_json::array({c.x, c.y, c.z});
}
std::string Text(const host::String& s) {
  return s.ToUtf8();
}
std::string Text(const host::HostFilename& f) {
  return f.GetString().ToUtf8();
}

// Every field in declaration order, keyed by its name; shared by both outputs.
#define FIELD(json, obj, name) json[#name] = obj.name
// #name turns the field's identifier into its key, so each JSON key is exactly the C++ field name.
#define TEXT(json, obj, name) json[#name] = Text(obj.name)
#define COLOUR(json, obj, name) json[#name] = Colour(obj.name)

ordered_json LightToJson(const lumivane::LightEntry& l) {
  ordered_json j;
  TEXT(j, l, lightname);
  COLOUR(j, l, lightcolor);
  FIELD(j, l, lightmulti);
  FIELD(j, l, lightu);
  FIELD(j, l, lightv);
  return j;
}

ordered_json LightsmithToJson(const lumivane::LightsmithEntry& s) {
  ordered_json j;
  TEXT(j, s, lsname);
  TEXT(j, s, lsfile);
  TEXT(j, s, lsmaskfile);
  FIELD(j, s, lswidth);
  FIELD(j, s, lsheight);
  FIELD(j, s, lsareawidth);
  FIELD(j, s, lsareaheight);
  COLOUR(j, s, lscolor);
  FIELD(j, s, lsmulti);
  TEXT(j, s, lsobjectfile);
  TEXT(j, s, lsframefile);
  COLOUR(j, s, lsframecolor);
  FIELD(j, s, lsscale);
  FIELD(j, s, lsshape);
  return j;
}

// Strings print without quotes. Arrays print as a parenthesised list of their parts' JSON text,
// e.g. a colour [0.5, 0.25, 1.0] prints as (0.5, 0.25, 1.0). Anything else prints as its JSON
// text.
std::string Scalar(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    std::string out;
    for (const auto& part : value) out += (out.empty() ? "" : ", ") + part.dump();
    return "(" + out + ")";
  }
  return value.dump();
}

void PrintObject(std::ostream& out, const ordered_json& object, const std::string& prefix) {
  for (const auto& [key, value] : object.items()) {
    // An array of objects is flattened into lines with an indexed prefix, e.g.
    // lights[0].lightname: sun. An empty lights or lightsmiths array prints nothing, while any
    // other empty array prints as ().
    if (value.is_array() && !value.empty() && value.front().is_object()) {
      for (size_t i = 0; i < value.size(); ++i) {
        PrintObject(out, value[i], prefix + key + "[" + std::to_string(i) + "].");
      }
    } else if (!(value.is_array() && value.empty() && (key == "lights" || key == "lightsmiths"))) {
      out << prefix << key << ": " << Scalar(value) << '\n';
    }
  }
}

}  // namespace

ordered_json RecordToJson(const PresetRecord& r) {
  ordered_json j;
  TEXT(j, r, folder);
  TEXT(j, r, iblFile);
  TEXT(j, r, icofile);
  TEXT(j, r, previewfile);
  TEXT(j, r, name);
  TEXT(j, r, author);
  TEXT(j, r, location);
  TEXT(j, r, comment);
  TEXT(j, r, geolat);
  TEXT(j, r, geolong);
  TEXT(j, r, link);
  TEXT(j, r, date);
  TEXT(j, r, time);
  FIELD(j, r, height);
  FIELD(j, r, north);
  TEXT(j, r, bgfile);
  FIELD(j, r, bgmap);
  FIELD(j, r, bgu);
  FIELD(j, r, bgv);
  FIELD(j, r, bgheight);
  TEXT(j, r, evfile);
  FIELD(j, r, evmap);
  FIELD(j, r, evu);
  FIELD(j, r, evv);
  FIELD(j, r, evheight);
  FIELD(j, r, evmulti);
  FIELD(j, r, evgamma);
  TEXT(j, r, reffile);
  FIELD(j, r, refmap);
  FIELD(j, r, refu);
  FIELD(j, r, refv);
  FIELD(j, r, refheight);
  FIELD(j, r, refmulti);
  FIELD(j, r, refgamma);
  FIELD(j, r, hasSun);
  COLOUR(j, r, suncolor);
  FIELD(j, r, sunmulti);
  FIELD(j, r, sunu);
  FIELD(j, r, sunv);
  FIELD(j, r, lightCount);
  j["lights"] = ordered_json::array();
  // Only the first lightCount entries of lights are read, and the same holds for lightsmithCount
  // below; each count is itself printed just before its array.
  for (host::Int32 i = 0; i < r.lightCount; ++i) j["lights"].push_back(LightToJson(r.lights[i]));
  FIELD(j, r, lightsmithCount);
  j["lightsmiths"] = ordered_json::array();
  for (host::Int32 i = 0; i < r.lightsmithCount; ++i) {
    j["lightsmiths"].push_back(LightsmithToJson(r.lightsmiths[i]));
  }
  return j;
}

void PrintRecord(std::ostream& out, const PresetRecord& record) {
  PrintObject(out, RecordToJson(record), "");
}

}  // namespace headless
