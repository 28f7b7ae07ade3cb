// Showing a preset record: as readable lines, or as JSON keyed by the record's field names.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "library/presets.h"

namespace headless {

nlohmann::ordered_json RecordToJson(const lumivane::PresetRecord& record);
/// One "field: value" line per field, light and Lightsmith entries included.
void PrintRecord(std::ostream& out, const lumivane::PresetRecord& record);

}  // namespace headless
