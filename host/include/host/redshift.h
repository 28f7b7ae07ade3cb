// Redshift, the optional renderer plug-in, as far as the headless host plays it: a session or a
// test switches it on. It then is a registered video-post plug-in (its render effect) and
// object plug-in (its light), whose parameters take only values of their own types, and it
// brings its node space for node materials.
#pragma once

#include "host/nodes.h"

namespace host::redshift {

/// Redshift's render engine id, and the plug-in id and type of its render effect (video post).
constexpr Int32 kRenderEffectId = 1036219;
/// Object type of Redshift's lights.
constexpr Int32 kLightType = 1036751;
/// Data type of a light's texture parameter.
constexpr Int32 kTexturePathType = 1036765;
/// Data type id of text in a parameter id's level.
constexpr Int32 kStringDataType = 130;

// The render effect's global-illumination switch (Int32).
constexpr Int32 kGlobalIllumination = 60007;

// The light's texture parameter: the path level inside the texture level.
constexpr Int32 kLightTexture = 12000;
constexpr Int32 kLightTexturePath = 1000;

inline const String kNodeSpace = "com.redshift3d.redshift4c4d.class.nodespace";
inline const String kMaterialAsset = "com.redshift3d.redshift4c4d.nodes.core.material";
inline const String kOutputAsset = "com.redshift3d.redshift4c4d.node.output";
inline const String kStandardMaterialAsset =
    "com.redshift3d.redshift4c4d.nodes.core.standardmaterial";
inline const String kTextureSamplerAsset = "com.redshift3d.redshift4c4d.nodes.core.texturesampler";
/// The wire mode of the default graph's wire.
constexpr Int32 kDefaultWireMode = 0x101010;

/// The node space as Redshift brings it: the default material, the output, the standard
/// material and the texture sampler, and a default graph of the default material wired into
/// the output's surface.
NodeSpaceDescription NodeSpace();

/// Switches Redshift on: registers its plug-ins and its node space (the stock one, also when
/// it is on already and a test had re-registered an altered one).
void Install();
/// Switches Redshift off again.
void Remove();
bool IsInstalled();

}  // namespace host::redshift
