// Dialogs and their gadgets. A dialog holds gadgets by id; each gadget has a kind, a typed
// value with its number format and limits, an enabling, and child entries (combo-box entries,
// radio-group items). Gadgets sit in groups: a layout (see host/resource.h) or the plug-in adds
// them, a group can be emptied and refilled at run time, and user areas, custom GUIs and list
// views live on gadgets of their kinds. Everything is kept so that a test can read it back.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "host/container.h"
#include "host/customgui.h"
#include "host/number.h"
#include "host/string.h"

namespace host {

class GeResource;
class GeUserArea;
struct LayoutNode;

constexpr Float kMaxFloat = std::numeric_limits<Float>::max();

/// The message id of a container that sets a status line's text (the text at element 2).
constexpr Int32 kStatusMessage = FourCC("stat");
constexpr Int32 kStatusMessageText = 2;

/// Dialog types (DLG_TYPE): a modal dialog runs until it closes; an asynchronous one is a
/// window that stays open beside the others.
constexpr Int32 kDlgTypeModal = 10;
constexpr Int32 kDlgTypeAsync = 20;

/// The ids with which a modal dialog is confirmed and cancelled.
constexpr Int32 kDialogOk = 1;
constexpr Int32 kDialogCancel = 2;

/// The message container that comes with every command. The host says where the command came
/// from, so that a dialog can tell a menu entry from a gadget that happens to share its id.
constexpr Int32 kCommandMessage = FourCC("cmnd");
constexpr Int32 kCommandSource = FourCC("csrc");  // Int32: one of the two below
constexpr Int32 kCommandFromMenu = 1;
constexpr Int32 kCommandFromGadget = 2;
constexpr Int32 kCommandGroup = FourCC("cgrp");  // Int32: the group that holds the gadget
/// A list view's command: the event at 'meva' (kListViewSelectionChanged when the user picked
/// a row) and the row id at element 1.
constexpr Int32 kListViewEvent = FourCC("meva");
constexpr Int32 kListViewSelectionChanged = 102;
constexpr Int32 kListViewRowId = 1;

/// The id of the dialog's outermost group: gadgets added before any group was emptied go there.
constexpr Int32 kRootGroup = 0;

enum class GadgetKind {
  kCheckBox,
  kComboBox,
  kRadioGroup,
  kEditNumber,
  kEditText,
  kStaticText,
  kButton,
  kGroup,       // holds other gadgets; a group directly in a tab group is one of its pages
  kTabGroup,    // its value is the id of the page shown
  kStatusLine,  // a text set by a 'stat' container
  kListView,
  kUserArea,
  kCustomGui,
};

/// The rows of a list-view gadget.
struct ListViewData {
  /// Columns as id and type, in order.
  std::vector<std::pair<Int32, Int32>> columns;
  /// Rows by id, each with its data.
  std::map<Int32, HostContainer> rows;
  /// Selected row ids.
  std::set<Int32> selection;
  /// How often the list was told that its data changed.
  Int32 dataChangedCount = 0;
};

struct Gadget {
  Int32 id = 0;
  GadgetKind kind = GadgetKind::kStaticText;
  String label;
  /// Check boxes, combo boxes, radio groups and tab groups hold Int32 (a radio group: the
  /// selected item's id; a tab group: the page's id); number fields Float; text gadgets and
  /// the status line String.
  std::variant<Int32, Float, String> value = Int32{0};
  Int32 format = kFormatFloat;
  Float minValue = std::numeric_limits<Int32>::min();
  Float maxValue = std::numeric_limits<Int32>::max();
  Float step = 1.0;
  bool tristate = false;
  bool enabled = true;
  /// Combo-box entries and radio-group items: id and text, in the order added.
  std::vector<std::pair<Int32, String>> children;

  /// The group that holds the gadget (kRootGroup for the outermost).
  Int32 parent = kRootGroup;
  /// Groups and tab groups: the ids of the gadgets they hold, in order.
  std::vector<Int32> members;
  /// Layout flags and minimum size in pixels, as the layout or the plug-in gave them.
  Int32 layoutFlags = 0;
  Int32 columns = 0;
  Int32 minWidth = 0;
  Int32 minHeight = 0;
  /// How often the dialog was told that the layout of this group changed.
  Int32 layoutChangedCount = 0;

  /// Custom-GUI gadgets: the type and the GUI object.
  Int32 customGuiType = 0;
  std::unique_ptr<CustomGui> customGui;
  /// User-area gadgets: the attached area (not owned).
  GeUserArea* userArea = nullptr;
  /// List-view gadgets: the rows.
  ListViewData listView;
};

/// One menu of a dialog's menu bar: its title and its entries in order.
struct DialogMenu {
  struct Entry {
    Int32 id = 0;  // 0 for a separator
    String text;
  };
  String title;
  std::vector<Entry> entries;
};

class GeDialog {
 public:
  GeDialog() = default;
  virtual ~GeDialog();
  GeDialog(const GeDialog&) = delete;
  GeDialog& operator=(const GeDialog&) = delete;

  // What the host calls, in the order of a window's life.
  /// As it builds the window; answers whether the window could be built.
  virtual bool BuildLayout() { return true; }
  /// After the layout was built, to fill the gadgets; false keeps the window from opening.
  virtual bool SetInitialValues() { return true; }
  /// For a menu choice, a gadget change or a button press, with kCommandMessage (or, from a
  /// list view, its selection message).
  virtual bool OnCommand(Int32 id, const HostContainer& message);
  /// Before the window closes, whoever asked for the close; true keeps the window open.
  virtual bool OnCloseRequest() { return false; }
  /// The host's message dispatch of a command: calls OnCommand. A modal dialog closes on ids
  /// 1 and 2 here (see GeModalDialog).
  virtual bool DispatchCommand(Int32 id, const HostContainer& message);

  // The window's life.
  /// Opens the window: the layout is built afresh (BuildLayout), then filled
  /// (SetInitialValues). A window already open is only brought to the front. kDlgTypeModal
  /// returns when the dialog has closed again, answering its modal result; kDlgTypeAsync
  /// answers whether the window opened. Position -1 and size 0 leave them to the host.
  bool Open(Int32 type, Int32 pluginId, Int32 x, Int32 y, Int32 width, Int32 height,
            Int32 subId = 0);
  /// Asks to close the window: it closes unless OnCloseRequest answers true. Answers whether
  /// it is closed afterwards.
  bool Close();
  bool IsOpen() const { return open_; }
  /// How the window was opened last: type, plug-in id, position, size and sub-id.
  struct Placement {
    Int32 type = 0;
    Int32 pluginId = 0;
    Int32 x = 0, y = 0, width = 0, height = 0;
    Int32 subId = 0;
  };
  const Placement& GetPlacement() const { return placement_; }

  // Menu bar: flushed, then built one submenu at a time, then finished.
  void MenuFlushAll();
  bool MenuSubBegin(const String& title);
  bool MenuAddString(Int32 id, const String& text);
  bool MenuAddSeparator();
  bool MenuSubEnd();
  bool MenuFinished();
  /// The finished menu bar (empty until MenuFinished).
  const std::vector<DialogMenu>& Menus() const { return menus_; }

  // Layout: adding gadgets to the current group (the root, or the group emptied last). Each
  // answers false when the id is taken in that group. An id held by a gadget of another group
  // may be given again at run time (thumbnail ids run into the layout's range); the gadget
  // added first keeps answering to the id for values, enabling and messages, while
  // FindCustomGui, AttachUserArea and FindListView look for a gadget of their kind.
  bool AddGadget(GadgetKind kind, Int32 id, const String& label = {});
  /// Adds a custom-GUI gadget of `type` with `settings`; false when the id is taken.
  bool AddCustomGui(Int32 id, Int32 type, const String& name, Int32 layoutFlags, Int32 minWidth,
                    Int32 minHeight, const HostContainer& settings);
  /// Adds `kind` to group `parent`.
  bool AddGadgetTo(Int32 parent, GadgetKind kind, Int32 id, const String& label = {});
  /// Adds an entry to a combo box or an item to a radio group.
  bool AddChild(Int32 id, Int32 childId, const String& text);
  /// Removes every entry of a combo box or radio group.
  bool FreeChildren(Int32 id);
  /// Removes every gadget of group `id` (and all they hold) and makes the group the one that
  /// the next added gadgets go into. False when `id` is no group.
  bool LayoutFlushGroup(Int32 id);
  /// Tells the dialog that the layout of gadget `id` changed; false when there is no such gadget.
  bool LayoutChanged(Int32 id);
  /// Builds the dialog layout `id` of `resource` into the root group; false (and a report on
  /// the console naming the file and line) when the layout is missing or broken. See
  /// host/resource.h for the format.
  bool LoadDialogResource(Int32 id, const GeResource* resource, Int32 flags);
  void SetTitle(const String& title) { title_ = title; }
  const String& GetTitle() const { return title_; }

  // Values. Each answers false when there is no such gadget.
  bool SetBool(Int32 id, bool value, bool tristate = false);
  bool SetInt32(Int32 id, Int32 value, Int32 min = std::numeric_limits<Int32>::min(),
                Int32 max = std::numeric_limits<Int32>::max(), Int32 step = 1);
  bool SetFloat(Int32 id, Float value, Float min, Float max, Float step, Int32 format);
  bool SetString(Int32 id, const String& value);
  /// A check box reads as true when its value is not 0.
  bool GetBool(Int32 id, bool& value) const;
  bool GetInt32(Int32 id, Int32& value) const;
  bool GetFloat(Int32 id, Float& value) const;
  bool GetString(Int32 id, String& value) const;

  bool Enable(Int32 id, bool enabled);
  bool IsEnabled(Int32 id) const;

  /// Sends a container to gadget `id`. A status line takes a kStatusMessage container and
  /// shows its text; the answer tells whether the gadget understood the message.
  bool SendMessage(Int32 id, const HostContainer& message);

  /// The custom GUI of gadget `id` when it is of `type`; null otherwise. Of two gadgets with
  /// the id, the one in the current group (where gadgets are being added) is found first.
  CustomGui* FindCustomGui(Int32 id, Int32 type);
  template <class Gui>
  Gui* FindCustomGui(Int32 id) {
    return static_cast<Gui*>(FindCustomGui(id, Gui::kType));
  }

  /// Attaches `area` to user-area gadget `id`: the area takes the gadget's size, and the host
  /// calls its OnInit. False when `id` is no user-area gadget.
  bool AttachUserArea(GeUserArea& area, Int32 id, Int32 flags);
  /// Forgets `area` wherever it is attached (its destructor calls this).
  void DetachUserArea(GeUserArea& area);

  /// The gadget of `id` (the one added first), or null.
  const Gadget* FindGadget(Int32 id) const;
  /// Every gadget by id; an id may appear more than once (see above), in the order added.
  const std::multimap<Int32, Gadget>& Gadgets() const { return gadgets_; }
  /// The ids of the gadgets in group `id`, in order; empty for no group.
  std::vector<Int32> GroupMembers(Int32 id) const;

  // Host side.
  /// Removes every gadget and the title: the window before its layout is built again.
  void ResetLayout();
  /// The list-view data of gadget `id`; null when it is no list view.
  ListViewData* FindListView(Int32 id);

 protected:
  Gadget* FindGadget(Int32 id);

 private:
  /// Removes the gadget `id` of group `parent` with everything it holds.
  void RemoveGadget(Int32 id, Int32 parent);
  /// The gadget `id` of group `parent`, or null.
  Gadget* FindGadgetIn(Int32 id, Int32 parent);
  /// The first gadget of `id` for which `accept` answers true, or null.
  template <typename Accept>
  Gadget* FindGadgetWhere(Int32 id, Accept accept);
  std::vector<Int32>* MembersOf(Int32 group);
  /// The window is gone: closed, or its dialog destroyed.
  void MarkClosed();
  bool BuildNodes(Int32 parent, const std::vector<LayoutNode>& nodes);

  std::multimap<Int32, Gadget> gadgets_;
  std::vector<Int32> rootMembers_;
  Int32 currentGroup_ = kRootGroup;
  Int32 nextAnonymousId_ = -1;
  String title_;
  bool open_ = false;
  Placement placement_;
  std::vector<DialogMenu> menus_;
  std::vector<DialogMenu> menusInProgress_;
  bool inSubmenu_ = false;
};

/// A dialog that runs modally and closes itself on ids 1 (confirm) and 2 (cancel).
class GeModalDialog : public GeDialog {
 public:
  /// For every command: sets the auto-close flag, calls OnCommand, and then, for id 1 with the
  /// flag still set or for id 2, stores the modal result (true for 1) and closes the dialog,
  /// whatever OnCommand answered.
  bool DispatchCommand(Int32 id, const HostContainer& message) override;
  /// Stores the result that the modal Open answers.
  void SetResult(bool result) { result_ = result; }
  bool GetResult() const { return result_; }
  /// Keeps the next id-1 command from closing the dialog (the flag is set again each time).
  void ClearAutoClose() { autoClose_ = false; }

 private:
  bool result_ = false;
  bool autoClose_ = false;
};

/// The windows that are open, in the order they opened.
const std::vector<GeDialog*>& OpenWindows();

}  // namespace host
