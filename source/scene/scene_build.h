// Small steps that both apply roads take in the same way.
#pragma once

#include <memory>
#include <numbers>
#include <vector>

#include "host/document.h"
#include "library/host_api.h"

namespace lumivane {

/// Angles of the scene are radians.
constexpr Float kPi = std::numbers::pi;
constexpr Float kTwoPi = 2.0 * std::numbers::pi;
constexpr Float kHalfPi = 0.5 * std::numbers::pi;

/// Render-settings entry that holds the render engine.
constexpr Int32 kRenderEngineEntry = 5300;

/// Tells the person on the console that the apply left `part` out of the scene, and why:
/// "Lumivane: no <part>: <why>". A set built only in part must never look whole, so every
/// part that is left out gets its own line.
void ReportLeftOut(const String& part, const String& why, Int32 line = __builtin_LINE());
/// The same for a part that the host did not create; `lost` adds what went missing with it
/// (", so the set was not built").
void ReportNotCreated(const String& part, const String& lost = String(),
                      Int32 line = __builtin_LINE());

/// `element` as the host's Alloc gave it; when the host made none, the console says that
/// `part` was left out, as ReportNotCreated does.
template <typename Element>
std::unique_ptr<Element> MadeOrTold(std::unique_ptr<Element> element, const String& part,
                                    const String& lost = String(), Int32 line = __builtin_LINE()) {
  if (!element) ReportNotCreated(part, lost, line);
  return element;
}

/// The parameter writes to one element that an apply makes. The host may refuse a write;
/// when the writes end, one console line names the element (`what`, such as
/// "light \"sIBL_Sun\"") and every parameter that it refused.
class ParameterWrites {
 public:
  ParameterWrites(SceneElement& element, String what, Int32 line = __builtin_LINE());
  ~ParameterWrites();
  ParameterWrites(const ParameterWrites&) = delete;
  ParameterWrites& operator=(const ParameterWrites&) = delete;

  void Set(const ParamId& id, const ParamValue& value);

 private:
  SceneElement& element_;
  String what_;
  Int32 line_;
  std::vector<ParamId> refused_;
};

/// A new null named `name` under `parent` (null: top level) after `pred` (null: first), with
/// its undo record; null, and a console line with `lost` as above, when the host cannot make
/// one.
SceneObject* InsertNull(Document* doc, const String& name, SceneObject* parent, SceneObject* pred,
                        const String& lost = String(), Int32 line = __builtin_LINE());

}  // namespace lumivane
