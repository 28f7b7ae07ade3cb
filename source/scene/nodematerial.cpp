// Redshift node materials for the two halves of a Lightsmith card. The frame keeps Redshift's
// default graph and only gets its colour; the illuminated card gets a graph of its own, in which
// the card image lights a standard material and an optional mask cuts it out.
#include "host/activity.h"
#include "library/paths.h"
#include "manager/dialog.h"
#include "scene/scene_build.h"
#include "scene/scene_names.h"

namespace lumivane {
namespace {

const String kRedshiftNodeSpace = "com.redshift3d.redshift4c4d.class.nodespace";

const String kMaterialNode = "com.redshift3d.redshift4c4d.nodes.core.material";
const String kMaterialDiffuseColor =
    "com.redshift3d.redshift4c4d.nodes.core.material.diffuse_color";

const String kOutputNode = "com.redshift3d.redshift4c4d.node.output";
const String kOutputSurface = "com.redshift3d.redshift4c4d.node.output.surface";

const String kStandardMaterialNode = "com.redshift3d.redshift4c4d.nodes.core.standardmaterial";
const String kStandardBaseColor =
    "com.redshift3d.redshift4c4d.nodes.core.standardmaterial.base_color";
const String kStandardEmissionColor =
    "com.redshift3d.redshift4c4d.nodes.core.standardmaterial.emission_color";
const String kStandardEmissionWeight =
    "com.redshift3d.redshift4c4d.nodes.core.standardmaterial.emission_weight";
const String kStandardOpacityColor =
    "com.redshift3d.redshift4c4d.nodes.core.standardmaterial.opacity_color";
const String kStandardOutput = "com.redshift3d.redshift4c4d.nodes.core.standardmaterial.outcolor";

const String kTextureSamplerNode = "com.redshift3d.redshift4c4d.nodes.core.texturesampler";
const String kSamplerOutput = "com.redshift3d.redshift4c4d.nodes.core.texturesampler.outcolor";
const String kSamplerTexture = "com.redshift3d.redshift4c4d.nodes.core.texturesampler.tex0";
const String kTexturePath = "path";

/// Every wire runs from an output to an input with this mode.
constexpr Int32 kWireMode = 0x101010;

/// Written as 1 on the illuminated card's material; the frame's material keeps its own.
constexpr Int32 kMaterialParam1180 = 1180;

// An error of the card material, made at the caller's line.
Error CardError(const String& message, Int32 line = __builtin_LINE()) {
  return Error(kErrorUnexpected, message, "sibl", line);
}

// The port `portId` in the port list `list` of `node`: invalid when the node has no such list or
// port, an error when the host fails.
Result<GraphNode> FindPort(const GraphNode& node, const String& list, const String& portId) {
  const Result<GraphNode> ports = node.FindChild(list);
  if (ports.IsError()) return ports;
  return ports.GetValue().FindChild(portId);
}

// The nodes of `assetId` in `graph`, in the graph's order.
Result<BaseArray<GraphNode>> FindNodes(const NodeGraphRef& graph, const String& assetId) {
  BaseArray<GraphNode> found;
  const Error error = FindNodesByAssetId(graph, assetId, false, [&found](const GraphNode& node) {
    return SIBLDialog::AppendFoundNode(found, node);
  });
  if (error) return error;
  return found;
}

// Points the texture sampler `sampler` at the file `path`.
Error SetSamplerPath(const GraphNode& sampler, const HostFilename& path) {
  const Result<GraphNode> texture = FindPort(sampler, kInputPortList, kSamplerTexture);
  if (texture.IsError()) return texture.GetError();
  if (!texture.GetValue().IsValid()) return CardError("Failed to access texture filename port.");
  const Result<GraphNode> pathPort = texture.GetValue().FindChild(kTexturePath);
  if (pathPort.IsError()) return pathPort.GetError();
  if (!pathPort.GetValue().IsValid()) return CardError("Failed to access texture filename path.");
  return pathPort.GetValue().SetValue(kAttributeDefaultValue, path.GetString());
}

// Wires the output port `outputPort` of `from` to the input port `inputPort` of `to`; `message`
// when either port is missing.
Error Wire(const GraphNode& from, const String& outputPort, const GraphNode& to,
           const String& inputPort, const String& message, Int32 line = __builtin_LINE()) {
  const Result<GraphNode> source = FindPort(from, kOutputPortList, outputPort);
  if (source.IsError()) return source.GetError();
  const Result<GraphNode> target = FindPort(to, kInputPortList, inputPort);
  if (target.IsError()) return target.GetError();
  if (!source.GetValue().IsValid() || !target.GetValue().IsValid()) {
    return Error(kErrorUnexpected, message, "sibl", line);
  }
  return source.GetValue().Connect(target.GetValue(), kWireMode, false);
}

// The illuminated card's graph: a texture sampler with the card image feeds base and emission
// colour of a standard material, which drives the output; a second sampler with the mask, when
// there is one, feeds its opacity.
Error BuildIlluminatedGraph(const NodeGraphRef& graph, const LightsmithEntry& entry,
                            const HostFilename& folder) {
  Result<GraphTransaction> transaction = graph->BeginTransactionImpl(DataDictionary());
  if (transaction.IsError()) return transaction.GetError();

  const Result<BaseArray<GraphNode>> materials = FindNodes(graph, kMaterialNode);
  if (materials.IsError()) return materials.GetError();
  if (materials.GetValue().IsEmpty()) {
    return CardError("Could not find default Redshift material node.");
  }
  if (const Error error = materials.GetValue()[0].Remove()) return error;
  const Result<BaseArray<GraphNode>> outputs = FindNodes(graph, kOutputNode);
  if (outputs.IsError()) return outputs.GetError();
  if (outputs.GetValue().IsEmpty()) return CardError("Could not find output node.");
  const GraphNode& output = outputs.GetValue()[0];

  const Result<GraphNode> standard = graph->AddChild(String(), kStandardMaterialNode);
  if (standard.IsError()) return standard.GetError();
  const Result<GraphNode> sampler = graph->AddChild(String(), kTextureSamplerNode);
  if (sampler.IsError()) return sampler.GetError();

  // The first sampler's output is found once and feeds base and emission colour; the standard
  // material's input list, found with the base colour, serves the emission ports as well.
  const Result<GraphNode> samplerOutput =
      FindPort(sampler.GetValue(), kOutputPortList, kSamplerOutput);
  if (samplerOutput.IsError()) return samplerOutput.GetError();
  const Result<GraphNode> standardInputs = standard.GetValue().FindChild(kInputPortList);
  if (standardInputs.IsError()) return standardInputs.GetError();
  const Result<GraphNode> base = standardInputs.GetValue().FindChild(kStandardBaseColor);
  if (base.IsError()) return base.GetError();
  if (!samplerOutput.GetValue().IsValid() || !base.GetValue().IsValid()) {
    return CardError("Failed to access one or both ports.");
  }
  if (const Error error = samplerOutput.GetValue().Connect(base.GetValue(), kWireMode, false)) {
    return error;
  }
  const Result<GraphNode> emission = standardInputs.GetValue().FindChild(kStandardEmissionColor);
  if (emission.IsError()) return emission.GetError();
  if (!emission.GetValue().IsValid()) return CardError("Failed to access emission color port.");
  if (const Error error = samplerOutput.GetValue().Connect(emission.GetValue(), kWireMode, false)) {
    return error;
  }
  const Result<GraphNode> weight = standardInputs.GetValue().FindChild(kStandardEmissionWeight);
  if (weight.IsError()) return weight.GetError();
  if (!weight.GetValue().IsValid()) return CardError("Failed to access emission weight port.");
  if (const Error error = weight.GetValue().SetValue(kAttributeDefaultValue, entry.lsmulti)) {
    return error;
  }
  if (const Error error = Wire(standard.GetValue(), kStandardOutput, output, kOutputSurface,
                               "Failed to access one or both ports.")) {
    return error;
  }

  const HostFilename image = JoinSetFile(folder, entry.lsfile);
  if (!GeFExist(image)) return CardError("HDRI file for the Lightsmith does not exist.");
  if (const Error error = SetSamplerPath(sampler.GetValue(), image)) return error;

  // A mask that is not there is no fault: the card is then shown whole.
  const HostFilename mask = JoinSetFile(folder, entry.lsmaskfile);
  if (!entry.lsmaskfile.IsEmpty() && GeFExist(mask)) {
    const Result<GraphNode> maskSampler = graph->AddChild(String(), kTextureSamplerNode);
    if (maskSampler.IsError()) return maskSampler.GetError();
    // The opacity colour is looked up afresh in the standard material's input list.
    if (const Error error = Wire(maskSampler.GetValue(), kSamplerOutput, standard.GetValue(),
                                 kStandardOpacityColor, "Failed to access one or both ports.")) {
      return error;
    }
    if (const Error error = SetSamplerPath(maskSampler.GetValue(), mask)) return error;
  }
  return transaction.GetValue().CommitImpl(DataDictionary(), true);
}

// The frame's graph: the default one, with the default material's diffuse colour.
Error BuildFrameGraph(const NodeGraphRef& graph, const LightsmithEntry& entry) {
  Result<GraphTransaction> transaction = graph->BeginTransactionImpl(DataDictionary());
  if (transaction.IsError()) return transaction.GetError();
  const Result<BaseArray<GraphNode>> materials = FindNodes(graph, kMaterialNode);
  if (materials.IsError()) return materials.GetError();
  if (materials.GetValue().IsEmpty()) {
    return CardError("Could not find default Redshift material node.");
  }
  const Result<GraphNode> diffuse =
      FindPort(materials.GetValue()[0], kInputPortList, kMaterialDiffuseColor);
  if (diffuse.IsError()) return diffuse.GetError();
  if (!diffuse.GetValue().IsValid()) return CardError("Failed to access colour port.");
  if (const Error error = diffuse.GetValue().SetValue(kAttributeDefaultValue, entry.lsframecolor)) {
    return error;
  }
  return transaction.GetValue().CommitImpl(DataDictionary(), true);
}

}  // namespace

Result<bool> SIBLDialog::AppendFoundNode(BaseArray<GraphNode>& found, const GraphNode& node) {
  if (!found.Append(node)) {
    return Error(kErrorOutOfMemory, "Could not remember a found node.", "sibl", __LINE__);
  }
  return true;
}

Error SIBLDialog::CreateLightsmithNodeMaterial(Document* doc, SceneObject* card,
                                               LightsmithCardKind kind, LightsmithEntry entry) {
  const PresetRecord* preset = CurrentRecord();
  if (!preset) return CardError("There is no current set.");
  if (kind == kCardFrame) {
    // The frame's material is made only once no material preview is rendering. The wait has neither
    // pause nor limit: it lasts as long as the host reports previews running.
    while (CheckIsRunning(kCheckIsRunningMaterialPreview)) {
    }
  }
  std::unique_ptr<Material> material = Material::Alloc(kMaterialStandard);
  if (!material) {
    return Error(kErrorOutOfMemory, "Could not allocate node material.", "sibl", __LINE__);
  }
  NodeMaterial& nodes = material->GetNodeMaterial();
  if (const Error error = nodes.CreateDefaultGraph(kRedshiftNodeSpace)) return error;
  const Result<NodeGraphRef> graph = nodes.GetGraph(kRedshiftNodeSpace);
  if (graph.IsError()) return graph.GetError();

  // Any failure from here on drops the material with its graph: the document never sees it.
  if (kind == kCardIlluminated) {
    if (const Error error = BuildIlluminatedGraph(graph.GetValue(), entry, preset->folder)) {
      return error;
    }
    ParameterWrites(*material, "Redshift material for the card \"" + card->GetName() + "\"")
        .Set(kMaterialParam1180, Int32{1});
    material->SetName(kIlluminatedCardMaterialName);
  } else {
    if (const Error error = BuildFrameGraph(graph.GetValue(), entry)) return error;
    material->Message(kMessageUpdate);
    material->SetName(kFrameCardMaterialName);
  }

  InsertCardMaterial(doc, card, std::move(material));
  return Error();
}

}  // namespace lumivane
