// Inside the host only: the JSON of a preference file, read into a value with the host's rules
// for what JSON allows and the parser alone cannot hold (numbers of any length and range) and for
// how deep a file may nest.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host::internal {

/// A preference file nests five deep; one that nests deeper than this is no preference file, and
/// is not built further than this either.
constexpr size_t kPrefsDepthLimit = 64;
/// An integer of more digits is read, and named, by its first ones only: it is no Int32 anyway.
constexpr size_t kIntegerDigitsKept = 40;

/// Reads the JSON `text` into `root`. Every text that is JSON is read, and no other:
/// - an integer past 64 bits becomes a binary value holding the text that names it: its digits,
///   or for one of more than kIntegerDigitsKept digits its sign, its first digits and its length
///   ("-1234... (45 digits)"); no JSON text makes a binary value, so it is never taken for
///   anything else;
/// - a number with a fraction or exponent past the range of a float becomes an infinity of its
///   sign, as other readers take it.
/// False, with the reason in `why`, when the text is no JSON or nests deeper than
/// kPrefsDepthLimit levels.
bool ReadPrefsJson(std::string_view text, nlohmann::json& root, std::string& why);

}  // namespace host::internal
