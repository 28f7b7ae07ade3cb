// Which of a set's three images a sky, its material, its compositing tag or a dome light serves.
#pragma once

#include "library/host_api.h"

namespace lumivane {

enum SkyKind : Int32 {
  kSkyBackground = 5100,
  kSkyEnvironment = 5101,  // the lighting image
  kSkyReflection = 5102,
};

}  // namespace lumivane
