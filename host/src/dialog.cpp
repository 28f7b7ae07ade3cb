#include "host/dialog.h"

#include <cmath>

namespace host {

bool GeDialog::AddGadget(GadgetKind kind, Int32 id, const String& label) {
  Gadget gadget;
  gadget.id = id;
  gadget.kind = kind;
  gadget.label = label;
  if (kind == GadgetKind::kEditNumber) gadget.value = Float{0.0};
  if (kind == GadgetKind::kEditText || kind == GadgetKind::kStaticText) gadget.value = String();
  return gadgets_.emplace(id, std::move(gadget)).second;
}

bool GeDialog::AddChild(Int32 id, Int32 childId, const String& text) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->children.emplace_back(childId, text);
  return true;
}

bool GeDialog::FreeChildren(Int32 id) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->children.clear();
  return true;
}

bool GeDialog::SetBool(Int32 id, bool value, bool tristate) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = Int32{value ? 1 : 0};
  gadget->tristate = tristate;
  gadget->minValue = 0;
  gadget->maxValue = 1;
  gadget->step = 1;
  return true;
}

bool GeDialog::SetInt32(Int32 id, Int32 value, Int32 min, Int32 max, Int32 step) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  gadget->minValue = min;
  gadget->maxValue = max;
  gadget->step = step;
  return true;
}

bool GeDialog::SetFloat(Int32 id, Float value, Float min, Float max, Float step, Int32 format) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  gadget->minValue = min;
  gadget->maxValue = max;
  gadget->step = step;
  gadget->format = format;
  return true;
}

bool GeDialog::SetString(Int32 id, const String& value) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->value = value;
  return true;
}

bool GeDialog::GetInt32(Int32 id, Int32& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = *i;
  } else if (const Float* f = std::get_if<Float>(&gadget->value)) {
    value = static_cast<Int32>(std::lround(*f));
  } else {
    value = std::get<String>(gadget->value).ParseInt32();
  }
  return true;
}

bool GeDialog::GetBool(Int32 id, bool& value) const {
  Int32 i = 0;
  if (!GetInt32(id, i)) return false;
  value = i != 0;
  return true;
}

bool GeDialog::GetFloat(Int32 id, Float& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  if (const Float* f = std::get_if<Float>(&gadget->value)) {
    value = *f;
  } else if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = *i;
  } else {
    value = std::get<String>(gadget->value).ParseFloat();
  }
  return true;
}

bool GeDialog::GetString(Int32 id, String& value) const {
  const Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  if (const String* s = std::get_if<String>(&gadget->value)) {
    value = *s;
  } else if (const Int32* i = std::get_if<Int32>(&gadget->value)) {
    value = String::FromInt(*i);
  } else {
    value = String(std::to_string(std::get<Float>(gadget->value)).c_str());
  }
  return true;
}

bool GeDialog::Enable(Int32 id, bool enabled) {
  Gadget* gadget = FindGadget(id);
  if (gadget == nullptr) return false;
  gadget->enabled = enabled;
  return true;
}

bool GeDialog::IsEnabled(Int32 id) const {
  const Gadget* gadget = FindGadget(id);
  return gadget != nullptr && gadget->enabled;
}

const Gadget* GeDialog::FindGadget(Int32 id) const {
  const auto it = gadgets_.find(id);
  return it == gadgets_.end() ? nullptr : &it->second;
}

Gadget* GeDialog::FindGadget(Int32 id) {
  const auto it = gadgets_.find(id);
  return it == gadgets_.end() ? nullptr : &it->second;
}

}  // namespace host
