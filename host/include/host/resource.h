// Dialog resources: the layouts of a plug-in's dialogs, read from text files in the folder
// "res/dialogs" below the plug-in folder. This comment is the one description of the format.
//
// A file holds any number of dialogs. Tokens are words, integers, texts in double quotes
// (with \" for a quote, \\ for a backslash and \n for a line break) and the braces { and }.
// A '#' outside a text starts a comment that runs to the end of the line.
//
//   dialog ID ["TITLE"] { GADGET... }
//
//   GADGET := KIND [ID] ["LABEL"] [OPTION...] [{ CONTENT... }]
//
// KIND is one of
//   group       a group of gadgets; directly inside a tabgroup it is a page, its label the
//               page's title; the ID may be left out (an anonymous group cannot be addressed)
//   tabgroup    pages (groups) of which one is shown; its value is the shown page's id
//   text        a static text; the ID may be left out for a plain caption
//   checkbox  combobox  radiogroup  number  edittext  button
//   statusline  a text line written by a 'stat' message
//   listview    a list of rows (SimpleListView)
//   userarea    a drawing area (GeUserArea)
//   customgui   a gadget of the custom GUI named by the option "type"
// OPTION is one of
//   size W H    minimum width and height in pixels (a user area gets this size)
//   type N      custom GUI type id (1000478 file name, 1000479 bitmap button, 1009180 link)
//   flags N     layout flags
//   columns N   the number of columns a group arranges its gadgets in
//   format F    number format of a number gadget: frea, fmet or fdgr
// CONTENT of a group, page or tab group is gadgets; of a combobox or radiogroup it is
//   item ID "TEXT"
// lines: the combo-box entries and radio items. Every ID is an integer, unique in its dialog.
//
// Example:
//   dialog 20000 "Example" {
//     group columns 2 {
//       text "Name:"
//       edittext 20001
//     }
//     radiogroup 20002 "Search in" { item 20003 "Comment"  item 20004 "Name" }
//   }
#pragma once

#include <vector>

#include "host/dialog.h"

namespace host {

/// One gadget of a layout, with what it holds.
struct LayoutNode {
  GadgetKind kind = GadgetKind::kGroup;
  Int32 id = 0;
  bool anonymous = false;
  String label;
  Int32 customGuiType = 0;
  Int32 layoutFlags = 0;
  Int32 columns = 0;
  Int32 minWidth = 0;
  Int32 minHeight = 0;
  Int32 format = kFormatFloat;
  std::vector<LayoutNode> gadgets;
  std::vector<std::pair<Int32, String>> items;
  Int32 line = 0;
};

/// One dialog of a resource file.
struct DialogLayout {
  Int32 id = 0;
  String title;
  std::vector<LayoutNode> gadgets;
  HostFilename file;
  Int32 line = 0;
};

/// Parses resource text; on a fault answers false and sets `error` to "LINE: what is wrong".
bool ParseDialogResource(const std::string& text, std::vector<DialogLayout>& dialogs,
                         String& error);

/// A plug-in's resources: the dialog layouts of its "res/dialogs" folder.
class GeResource {
 public:
  /// Reads the resources of the plug-in in `pluginFolder` on the first call; every later call
  /// answers as the first did, without reading again. Broken files are reported on the
  /// console (file, line and fault) and left out. False when there is no "res" folder or a
  /// file was broken.
  bool Init(const HostFilename& pluginFolder);
  bool IsInitialized() const { return initialized_; }
  /// The "res" folder.
  const HostFilename& GetFolder() const { return folder_; }
  /// The layout of dialog `id`, or null.
  const DialogLayout* FindDialog(Int32 id) const;

 private:
  bool Load(const HostFilename& pluginFolder);

  bool initialized_ = false;
  bool loaded_ = false;
  HostFilename folder_;
  std::vector<DialogLayout> dialogs_;
};

/// The plug-in library's own resources, loaded when the host sends message 1. Each plug-in
/// library has one, defined by the host's glue that is compiled into it.
extern GeResource g_resource;

}  // namespace host
