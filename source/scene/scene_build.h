// Small steps that both apply roads take in the same way.
#pragma once

#include <numbers>

#include "host/document.h"
#include "library/host_api.h"

namespace lumivane {

/// Angles of the scene are radians.
constexpr Float kPi = std::numbers::pi;
constexpr Float kTwoPi = 2.0 * std::numbers::pi;
constexpr Float kHalfPi = 0.5 * std::numbers::pi;

/// Render-settings entry that holds the render engine.
constexpr Int32 kRenderEngineEntry = 5300;

/// A new null named `name` under `parent` (null: top level) after `pred` (null: first), with
/// its undo record; null when the host cannot make one.
SceneObject* InsertNull(Document* doc, const String& name, SceneObject* parent, SceneObject* pred);

}  // namespace lumivane
