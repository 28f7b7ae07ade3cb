// Where a light stands that is aimed from a point (u, v) of a set's images.
#pragma once

#include "library/host_api.h"

namespace lumivane {

/// Distance of a light from the middle of the "sIBL_Set" group.
constexpr Float kLightDistance = 500.0;

/// Rotation and position of a light relative to the "sIBL_Set" group. The light stands on the
/// group's vertical axis; u only turns it.
struct LightPlacement {
  Float heading = 0.0;
  Float pitch = 0.0;
  Vector position;
};

/// The placement for the image point (u, v): heading π − (u + 0.25)·2π, pitch −(π/2 − π·v),
/// position (0, −500·sin(pitch), 0). Both apply roads place their lights this way.
LightPlacement PlaceFromImage(Float u, Float v);

}  // namespace lumivane
