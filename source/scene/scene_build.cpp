// The steps that both apply roads share, and the console lines that tell what an apply left out.
#include "scene/scene_build.h"

#include <utility>

namespace lumivane {

// Turns host failures during an apply into console lines. ReportLeftOut writes one line for each
// missing part. ParameterWrites collects every write that one element refused and reports them
// together when it is destroyed. InsertNull makes, names and inserts a null and records its undo,
// or reports it and returns null.
void ReportLeftOut(const String& part, const String& why, Int32 line) {
  SiblDiagnostic("Lumivane: no " + part + ": " + why, line);
}

void ReportNotCreated(const String& part, const String& lost, Int32 line) {
  ReportLeftOut(part, "the host could not create it" + lost + ".", line);
}

ParameterWrites::ParameterWrites(SceneElement& element, String what, Int32 line)
    : element_(element), what_(std::move(what)), line_(line) {}

ParameterWrites::~ParameterWrites() {
  if (refused_.empty()) return;
  String ids;
  for (const ParamId& id : refused_) {
    if (!ids.IsEmpty()) ids += ", ";
    ids += String::FromUtf8(id.ToText());
  }
  const bool one = refused_.size() == 1;
  ReportLeftOut(
      String(one ? "value for parameter " : "values for parameters ") + ids + " of the " + what_,
      one ? "the host refused it." : "the host refused them.", line_);
}

// A refused write is only recorded; later writes to the same element still go ahead.
void ParameterWrites::Set(const ParamId& id, const ParamValue& value) {
  if (!element_.SetParameter(id, value)) refused_.push_back(id);
}

SceneObject* InsertNull(Document* doc, const String& name, SceneObject* parent, SceneObject* pred,
                        const String& lost, Int32 line) {
  std::unique_ptr<SceneObject> null =
      MadeOrTold(SceneObject::Alloc(kObjectNull), "null \"" + name + "\"", lost, line);
  if (!null) return nullptr;
  null->SetName(name);
  SceneObject* inserted = doc->InsertObject(std::move(null), parent, pred);
  // The undo record is taken from the object the document now holds, so it comes after the
  // insertion.
  doc->AddUndo(UndoType::kNewObject, inserted);
  return inserted;
}

}  // namespace lumivane
