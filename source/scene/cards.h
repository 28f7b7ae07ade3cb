// The two halves of a Lightsmith card, and how a card object gets its material.
#pragma once

#include <memory>

#include "host/document.h"
#include "library/host_api.h"

namespace lumivane {

enum LightsmithCardKind : Int32 {
  kCardIlluminated = 0,  // the object of the entry's object file, carrying the card image
  kCardFrame = 1,        // the object of the entry's frame file
};

/// Inserts `material` as the document's first material and puts it on the card object `card`
/// with a texture tag in front of the card's tags. When the host cannot make the tag, the
/// material stays in the document on no object, and the console says so.
void InsertCardMaterial(Document* doc, SceneObject* card, std::unique_ptr<Material> material);

}  // namespace lumivane
