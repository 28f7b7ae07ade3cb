// The folders that the probe commands are given: checked before use, so that a folder that
// is not there or cannot be listed is said on standard error with its reason.
#pragma once

#include <filesystem>
#include <string>

namespace headless {

/// Whether `folder` is a folder that can be listed; if not, says why on stderr, naming it as
/// a `kind` folder ("set", "collection").
bool CheckFolder(const std::string& folder, const char* kind);

/// `folder` made absolute against the working folder, without "." components, so that what
/// is built from it does not depend on where the program ran.
std::filesystem::path AbsoluteFolder(const std::string& folder);

}  // namespace headless
