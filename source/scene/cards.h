// The two halves of a Lightsmith card.
#pragma once

#include "library/host_api.h"

namespace lumivane {

enum LightsmithCardKind : Int32 {
  kCardIlluminated = 0,  // the object of the entry's object file, carrying the card image
  kCardFrame = 1,        // the object of the entry's frame file
};

}  // namespace lumivane
