// Showing a window as a test or a session sees it: open or closed, its title, its menus and
// every gadget in layout order with its value, text, entries and enabling, the page a tab
// group shows, the rows and selection of a list view, the bitmap buttons with their tooltips
// and images (the thumbnails among them), and the status line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/dialog.h"

namespace host {

/// The window as one JSON object with the keys `open`, `title`, `menus` (each with `title` and
/// `entries`, an entry [id, text] or null for a separator), `gadgets` (the outermost group's
/// gadgets in order, each with `id` (null for an anonymous one), `kind`, `label` and `enabled`;
/// then by kind `value` (check boxes true or false, combo boxes and radio groups the chosen
/// id, numbers, texts), `entries` ([id, text] pairs), `page` (tab groups), `rows` (list views:
/// each with `id` and its column values) and `selection`, `customGui` (the type), `image` (a
/// bitmap button's file, or null), `tooltip`, `address` (a link), `path` (a file-name field),
/// and `gadgets` (what a group holds)) and `status` (the text of the first status line, or
/// null).
nlohmann::ordered_json WindowJson(const GeDialog& window);

/// A container's value as the dump shows it: a vector as three numbers, a path as its text, a
/// link as null.
nlohmann::ordered_json ValueJson(const HostContainer::Value& value);

/// The same as indented text, one gadget a line.
std::string WindowText(const GeDialog& window);

}  // namespace host
