// The keyword filter's rules: how the keyword text splits and when a set matches.
#pragma once

#include <memory>

#include "library/presets.h"

namespace lumivane {

/// The keywords of `text`, split at ",", each trimmed and lower-cased; `*count` gets their
/// number. A trailing comma adds no keyword; a leading comma, two commas in a row or a part of
/// blanks give an empty keyword. Null when memory for the keywords cannot be had.
std::unique_ptr<String[]> SplitKeywords(const String& text, Int32* count);

/// Whether `preset` matches the `count` lower-cased `keywords`: its name (`byName`) or comment,
/// lower-cased, must contain every keyword (`matchAll`) or at least one.
bool PresetMatches(const PresetRecord& preset, const String* keywords, Int32 count, bool byName,
                   bool matchAll);

}  // namespace lumivane
