// The names through which applying, hiding and clearing meet. Nothing records what an apply put
// into a document: clean-up finds the plug-in's objects and materials again only by these
// names, compared exactly as whole texts, so every apply road has to use them unchanged.
#pragma once

#include "library/host_api.h"

namespace lumivane {

/// The top-level null that holds everything an apply makes.
inline const String kSetNullName = "sIBL_Set";
inline const String kStandardRendererNullName = "Using C4D standard renderer";
inline const String kRedshiftNullName = "Using Redshift";
inline const String kWarningNullName = "Important! Do not rename any of these objects!!";

// Sky objects (or domes) and their materials share one name per image.
inline const String kBackgroundSkyName = "sIBL_BGSky";
inline const String kEnvironmentSkyName = "sIBL_ENSky";
inline const String kReflectionSkyName = "sIBL_RESky";

inline const String kSunName = "sIBL_Sun";
inline const String kLightsmithNullName = "Lightsmith objects";
inline const String kIlluminatedCardMaterialName = "sIBL LS illum.";
inline const String kFrameCardMaterialName = "sIBL LS frame";
/// Never made here, but removed with the plug-in's materials when a document holds it.
inline const String kVrayEditorBackgroundName = "sIBL_Vray_editorBG";

/// Object type of Redshift's lights; Redshift itself is an optional plug-in of the host.
constexpr Int32 kRedshiftLightType = 1036751;
/// Redshift's render engine id and the type of its render effect (video post).
constexpr Int32 kRedshiftRenderEffectType = 1036219;

}  // namespace lumivane
