// Dialogs and their gadgets. A dialog holds gadgets by id; each gadget has a kind, a typed
// value with its number format and limits, an enabling, and child entries (combo-box entries,
// radio-group items). Layouts add gadgets; the plug-in reads and writes them by id.
#pragma once

#include <limits>
#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "host/string.h"

namespace host {

/// Number formats of edit-number gadgets.
constexpr Int32 kFormatFloat = FourCC("frea");
constexpr Int32 kFormatMeter = FourCC("fmet");
constexpr Int32 kFormatDegree = FourCC("fdgr");

constexpr Float kMaxFloat = std::numeric_limits<Float>::max();

enum class GadgetKind {
  kCheckBox,
  kComboBox,
  kRadioGroup,
  kEditNumber,
  kEditText,
  kStaticText,
  kButton,
};

struct Gadget {
  Int32 id = 0;
  GadgetKind kind = GadgetKind::kStaticText;
  String label;
  /// Check boxes, combo boxes and radio groups hold Int32 (a radio group: the selected
  /// item's id); number fields Float; text gadgets String.
  std::variant<Int32, Float, String> value = Int32{0};
  Int32 format = kFormatFloat;
  Float minValue = std::numeric_limits<Int32>::min();
  Float maxValue = std::numeric_limits<Int32>::max();
  Float step = 1.0;
  bool tristate = false;
  bool enabled = true;
  /// Combo-box entries and radio-group items: id and text, in the order added.
  std::vector<std::pair<Int32, String>> children;
};

class GeDialog {
 public:
  GeDialog() = default;
  virtual ~GeDialog() = default;
  GeDialog(const GeDialog&) = delete;
  GeDialog& operator=(const GeDialog&) = delete;

  // Layout: adding gadgets. Each answers false when the id is taken.
  bool AddGadget(GadgetKind kind, Int32 id, const String& label = {});
  /// Adds an entry to a combo box or an item to a radio group.
  bool AddChild(Int32 id, Int32 childId, const String& text);
  /// Removes every entry of a combo box or radio group.
  bool FreeChildren(Int32 id);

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

  /// The gadget of `id`, or null.
  const Gadget* FindGadget(Int32 id) const;
  const std::map<Int32, Gadget>& Gadgets() const { return gadgets_; }

 protected:
  Gadget* FindGadget(Int32 id);

 private:
  std::map<Int32, Gadget> gadgets_;
};

}  // namespace host
