/*
 * Registers two plugins with the host registry, a video post render effect and a light object,
 * each with a check of the parameter values it takes, and registers one node space of four node
 * assets. Remove unregisters by the same ids and types that Install used. IsInstalled looks only
 * at the render effect.
 */
#include "host/redshift.h"

#include <algorithm>
#include <variant>

#include "host/registry.h"

namespace host::redshift {
namespace {

// The light's parameters that Redshift describes, by the value type each takes.
constexpr Int32 kLightInt32Parameters[] = {10000, 10009, 12004};
constexpr Int32 kLightFloatParameters[] = {11004, 10005, 10007, 10011, 10028, 10029,
                                           10031, 10034, 10035, 12002, 12024};
constexpr Int32 kLightColorParameters[] = {11000};

// True when `id` is among the N entries of `ids`, by a linear search.
template <size_t N>
bool Lists(const Int32 (&ids)[N], Int32 id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Only id, data type and creator are compared.
bool SameLevel(const ParamLevel& a, const ParamLevel& b) {
  return a.id == b.id && a.dataType == b.dataType && a.creator == b.creator;
}

bool LightAccepts(const ParamId& id, const ParamValue& value) {
  const Int32 first = id.First().id;
  if (first == kLightTexture) {
    // The texture is a value of its own type; only its path level takes text, and only
    // through the id that describes both levels.
    return id.GetDepth() == 2 &&
           SameLevel(id.First(), ParamLevel{kLightTexture, kTexturePathType, kLightType}) &&
           SameLevel(id.Second(), ParamLevel{kLightTexturePath, kStringDataType, 0}) &&
           std::holds_alternative<String>(value);
  }
  // Apart from the texture, an id at any depth other than 1 passes unchecked, and so does a
  // depth-1 id that is in no list. For example, 10005 at depth 1 passes only with a Float, while
  // 10005 at depth 2 passes with any value.
  if (id.GetDepth() != 1) return true;
  if (Lists(kLightInt32Parameters, first)) return std::holds_alternative<Int32>(value);
  if (Lists(kLightFloatParameters, first)) return std::holds_alternative<Float>(value);
  if (Lists(kLightColorParameters, first)) return std::holds_alternative<Vector>(value);
  return true;
}

bool RenderEffectAccepts(const ParamId& id, const ParamValue& value) {
  // Global illumination takes only an Int32 at depth 1; every other parameter of the render effect
  // passes.
  if (id.First().id == kGlobalIllumination) {
    return id.GetDepth() == 1 && std::holds_alternative<Int32>(value);
  }
  return true;
}

// The value type stays kNone unless one is given, as for the outcolor and surface ports.
PortDescription Port(const String& id, PortValueType type = PortValueType::kNone) {
  PortDescription port;
  port.id = id;
  port.valueType = type;
  return port;
}

}  // namespace

NodeSpaceDescription NodeSpace() {
  const String material = kMaterialAsset;
  const String output = kOutputAsset;
  const String standard = kStandardMaterialAsset;
  const String sampler = kTextureSamplerAsset;

  NodeAsset defaultMaterial;
  defaultMaterial.id = material;
  defaultMaterial.inputs = {Port(material + ".diffuse_color", PortValueType::kColor)};
  defaultMaterial.outputs = {Port(material + ".outcolor")};

  NodeAsset outputNode;
  outputNode.id = output;
  outputNode.inputs = {Port(output + ".surface")};

  NodeAsset standardMaterial;
  standardMaterial.id = standard;
  standardMaterial.inputs = {
      Port(standard + ".base_color", PortValueType::kColor),
      Port(standard + ".emission_color", PortValueType::kColor),
      Port(standard + ".emission_weight", PortValueType::kFloat),
      Port(standard + ".opacity_color", PortValueType::kColor),
  };
  standardMaterial.outputs = {Port(standard + ".outcolor")};

  NodeAsset textureSampler;
  textureSampler.id = sampler;
  // The tex0 port has no value type of its own; its one child, "path", carries the string.
  PortDescription texture = Port(sampler + ".tex0");
  texture.children = {Port("path", PortValueType::kString)};
  textureSampler.inputs = {texture};
  textureSampler.outputs = {Port(sampler + ".outcolor")};

  NodeSpaceDescription space;
  space.id = kNodeSpace;
  space.assets = {defaultMaterial, outputNode, standardMaterial, textureSampler};
  space.defaultNodes = {material, output};
  // 0 and 1 are the places of material and output in defaultNodes, so this wire runs from the
  // material's outcolor to the output's surface.
  space.defaultWires = {DefaultWire{0, material + ".outcolor", 1, output + ".surface"}};
  space.defaultWireMode = kDefaultWireMode;
  return space;
}

void Install() {
  RegisterPlugin(
      PluginInfo{kRenderEffectId, PluginType::kVideoPost, "Redshift", RenderEffectAccepts});
  RegisterPlugin(PluginInfo{kLightType, PluginType::kObject, "Redshift Light", LightAccepts});
  RegisterNodeSpace(NodeSpace());
}

void Remove() {
  UnregisterPlugin(kRenderEffectId, PluginType::kVideoPost);
  UnregisterPlugin(kLightType, PluginType::kObject);
  UnregisterNodeSpace(kNodeSpace);
}

bool IsInstalled() {
  return FindPlugin(kRenderEffectId, PluginType::kVideoPost) != nullptr;
}

}  // namespace host::redshift
