// The host's documents: hierarchy, parameters, links, undo, element faults and ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/document.h"
#include "host/faults.h"

namespace {

using namespace host;

// Inserts a new object of the given type under `parent` (null means the top level), after `pred`
// (null means first in that list). The returned pointer stays owned by the document.
SceneObject* Add(Document& doc, const char* name, SceneObject* parent = nullptr,
                 const SceneObject* pred = nullptr, Int32 type = kObjectNull) {
  auto object = SceneObject::Alloc(type);
  object->SetName(name);
  return doc.InsertObject(std::move(object), parent, pred);
}

// Converts to UTF-8 `std::string` so that whole lists compare in one expectation and a mismatch
// prints readable names.
std::vector<std::string> Names(const std::vector<std::unique_ptr<SceneObject>>& list) {
  std::vector<std::string> names;
  for (const auto& o : list) names.push_back(o->GetName().ToUtf8());
  return names;
}

TEST(Document, InsertsUnderAParentAfterAPredecessor) {
  auto doc = Document::Alloc();
  // Trace of the top level: "a" gives [a], then "b" without a predecessor goes to the front,
  // giving [b, a], then "c" after "b" gives [b, c, a].
  SceneObject* a = Add(*doc, "a");
  SceneObject* b = Add(*doc, "b");  // no predecessor: first
  Add(*doc, "c", nullptr, b);
  EXPECT_EQ(Names(doc->Objects()), (std::vector<std::string>{"b", "c", "a"}));

  // Under "a": "x" gives [x], "y" without a predecessor goes first, giving [y, x], then "z" after
  // "x" gives [y, x, z]. So x's neighbours are "y" and "z", and a's first child is "y".
  SceneObject* x = Add(*doc, "x", a);
  Add(*doc, "y", a);
  Add(*doc, "z", a, x);
  EXPECT_EQ(Names(a->Children()), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_EQ(x->GetUp(), a);
  EXPECT_EQ(x->GetPred()->GetName(), String("y"));
  EXPECT_EQ(x->GetNext()->GetName(), String("z"));
  EXPECT_EQ(a->GetDown()->GetName(), String("y"));
  // A child reports the document it reaches through its parent, not only objects inserted at the
  // top level.
  EXPECT_EQ(x->GetDocument(), doc.get());

  // Depth first, each object before its children: "x" under "a" comes after "c".
  Add(*doc, "x", doc->SearchObject("c"));
  // The top level is [b, c, a], so the walk reaches c's new child "x" before a's "x", and that one
  // is returned.
  EXPECT_EQ(doc->SearchObject("x")->GetUp()->GetName(), String("c"));
  EXPECT_EQ(doc->SearchObject("nothing"), nullptr);

  // `Remove` detaches "a" with its whole subtree and hands back ownership. Every object in that
  // subtree, down to "x", stops reporting a document, and the children keep their order.
  std::unique_ptr<SceneObject> removed = a->Remove();
  EXPECT_EQ(removed->GetDocument(), nullptr);
  EXPECT_EQ(x->GetDocument(), nullptr);
  EXPECT_EQ(Names(removed->Children()), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_EQ(Names(doc->Objects()), (std::vector<std::string>{"b", "c"}));
}

TEST(Document, ParametersByOneAndTwoLevelIds) {
  // The light is never put in a document, so parameters can be set and read on a loose element.
  // Each value is stored as the variant alternative it was given.
  auto light = SceneObject::Alloc(kObjectLight);
  EXPECT_TRUE(light->SetParameter(90001, 1.5));
  EXPECT_TRUE(light->SetParameter(90002, Int32{3}));
  EXPECT_TRUE(light->SetParameter(90000, Vector{1, 0.5, 0}));
  // The two-level id is built from two three-number levels. `ToText` shows only the first number
  // of each level, joined by a dot.
  const ParamId texture(ParamLevel{12000, 1036765, 1036751}, ParamLevel{1000, 130, 0});
  EXPECT_TRUE(light->SetParameter(texture, String("/maps/sky.hdr")));
  EXPECT_EQ(texture.ToText(), "12000.1000");

  EXPECT_EQ(std::get<Float>(*light->GetParameter(90001)), 1.5);
  EXPECT_EQ(std::get<Int32>(*light->GetParameter(90002)), 3);
  EXPECT_EQ(std::get<Vector>(*light->GetParameter(90000)), (Vector{1, 0.5, 0}));
  // The two-level id is a parameter of its own, not 12000.
  EXPECT_EQ(light->GetParameter(12000), nullptr);
  EXPECT_EQ(std::get<String>(*light->GetParameter(texture)), String("/maps/sky.hdr"));

  // Armed with no skip and one failure for id 12000, which is the first level of `texture`. The
  // next such write fails and leaves the old path in place, and the write after it succeeds
  // because the fault has been spent.
  faults::Arm(faults::Fault::kParameterWrite, 0, 1, 12000);
  EXPECT_FALSE(light->SetParameter(texture, String("/other.hdr")));
  EXPECT_EQ(std::get<String>(*light->GetParameter(texture)), String("/maps/sky.hdr"));
  EXPECT_TRUE(light->SetParameter(texture, String("/other.hdr")));
}

TEST(Document, LinksAnswerNullOnceTheElementIsFreed) {
  auto doc = Document::Alloc();
  Material* material = doc->InsertMaterial(Material::Alloc(kMaterialStandard));
  Shader* shader = material->InsertShader(Shader::Alloc(kShaderBitmap));
  // The link and the tag's material are references, not owners: the shader and the material stay
  // owned by their lists.
  material->GetSettings().SetLink(8000, shader);
  SceneObject* sky = Add(*doc, "sky", nullptr, nullptr, kObjectSky);
  Tag* tag = sky->InsertTag(Tag::Alloc(kTagTexture));
  tag->SetMaterial(material);
  EXPECT_EQ(tag->GetMaterial(), material);
  EXPECT_EQ(material->GetSettings().GetLink(8000), shader);
  EXPECT_EQ(material->IndexOfShader(shader), 0);

  // The `unique_ptr` that `Remove` returns is discarded, so the shader is freed at once. The link
  // then answers null instead of pointing at freed memory, and the same holds for the tag after
  // the material goes.
  shader->Remove();
  EXPECT_EQ(material->GetSettings().GetLink(8000), nullptr);
  material->Remove();
  EXPECT_EQ(tag->GetMaterial(), nullptr);
}

TEST(Document, ElementFaultsHitTheChosenTypeAndCall) {
  // Only allocations of the armed type count toward the skip. The light in between is not counted,
  // so the third call, the second null, is the one that fails. With one failure armed, the fourth
  // call succeeds again.
  faults::Arm(faults::Fault::kElementAlloc, 1, 1, kObjectNull);  // the second null fails
  EXPECT_NE(SceneObject::Alloc(kObjectNull), nullptr);
  EXPECT_NE(SceneObject::Alloc(kObjectLight), nullptr);
  EXPECT_EQ(SceneObject::Alloc(kObjectNull), nullptr);
  EXPECT_NE(SceneObject::Alloc(kObjectNull), nullptr);

  struct Case {
    Int32 type;
    // A captureless lambda converts to this plain function pointer, so each row can name the
    // `Alloc` of a different element kind.
    bool (*made)(Int32);
  };
  const Case cases[] = {
      {5637, [](Int32 t) { return Tag::Alloc(t) != nullptr; }},
      {kMaterialStandard, [](Int32 t) { return Material::Alloc(t) != nullptr; }},
      {kShaderBitmap, [](Int32 t) { return Shader::Alloc(t) != nullptr; }},
      {1021096, [](Int32 t) { return VideoPost::Alloc(t) != nullptr; }},
  };
  // For each kind, arming no skip and one failure makes the very next `Alloc` of that type fail
  // and the one after it succeed. This shows that every kind consults the same fault.
  for (const Case& c : cases) {
    faults::Arm(faults::Fault::kElementAlloc, 0, 1, c.type);
    EXPECT_FALSE(c.made(c.type)) << c.type;
    EXPECT_TRUE(c.made(c.type)) << c.type;
  }
}

TEST(Document, FreeingADocumentFreesEverythingInIt) {
  // Counted before the scope, so elements from earlier tests do not affect the comparison.
  const Int64 before = LiveElementCount();
  {
    auto doc = Document::Alloc();
    SceneObject* parent = Add(*doc, "parent");
    Add(*doc, "child", parent)->InsertTag(Tag::Alloc(kTagTexture));
    Material* material = doc->InsertMaterial(Material::Alloc(kMaterialStandard));
    material->InsertShader(Shader::Alloc(kShaderBitmap));
    doc->GetActiveRenderSettings()->InsertVideoPost(VideoPost::Alloc(1021096));
    // An undo group is recorded as well, so the final count also covers whatever the undo stack
    // holds.
    doc->StartUndo();
    doc->AddUndo(UndoType::kChange, parent);
    doc->EndUndo();
    EXPECT_GT(LiveElementCount(), before);
  }
  // Leaving the scope destroys the document. The live count only returns to `before` if objects,
  // children, tags, materials, shaders, video posts and the undo group are all released with it.
  EXPECT_EQ(LiveElementCount(), before);
}

// Each list's walk (GetNext, GetPred, GetDown, the index look-ups) agrees with the list's order
// after every kind of change: insertions at the front, in the middle and at the end, removals,
// moves between lists and tags brought back by an undo.
TEST(Document, NeighboursFollowEveryChangeOfAList) {
  auto doc = Document::Alloc();
  // Walks forward with `GetNext` from the front and backward with `GetPred` from the back,
  // prepending each step so both walks end in list order. Both must equal the vector's order. An
  // empty list gives two empty walks and matches.
  const auto walkMatches = [](const std::vector<std::unique_ptr<SceneObject>>& list) {
    std::vector<const SceneObject*> forward;
    for (SceneObject* o = list.empty() ? nullptr : list.front().get(); o; o = o->GetNext()) {
      forward.push_back(o);
    }
    std::vector<const SceneObject*> backward;
    for (SceneObject* o = list.empty() ? nullptr : list.back().get(); o; o = o->GetPred()) {
      backward.insert(backward.begin(), o);
    }
    std::vector<const SceneObject*> expected;
    for (const auto& o : list) expected.push_back(o.get());
    return forward == expected && backward == expected;
  };
  // Trace: [a], then "b" after "a" gives [a, b], then "front" goes first, giving [front, a, b],
  // then "middle" after "a" gives [front, a, middle, b]. "child" starts b's own list.
  SceneObject* a = Add(*doc, "a");
  SceneObject* b = Add(*doc, "b", nullptr, a);
  Add(*doc, "front");
  Add(*doc, "middle", nullptr, a);
  SceneObject* child = Add(*doc, "child", b);
  EXPECT_EQ(Names(doc->Objects()), (std::vector<std::string>{"front", "a", "middle", "b"}));
  EXPECT_TRUE(walkMatches(doc->Objects()));

  // `a->Remove()` runs as an argument first, so "a" leaves the top level before it is inserted
  // behind "child".
  doc->InsertObject(a->Remove(), b, child);  // from the top level under b, behind its child
  EXPECT_EQ(Names(doc->Objects()), (std::vector<std::string>{"front", "middle", "b"}));
  EXPECT_EQ(Names(b->Children()), (std::vector<std::string>{"child", "a"}));
  EXPECT_TRUE(walkMatches(doc->Objects()));
  EXPECT_TRUE(walkMatches(b->Children()));
  EXPECT_EQ(a->GetPred(), child);
  EXPECT_EQ(child->GetNext(), a);
  EXPECT_EQ(a->GetNext(), nullptr);

  // A removed object keeps no neighbours, so a later insertion cannot inherit stale links.
  std::unique_ptr<SceneObject> loose = doc->SearchObject("middle")->Remove();
  EXPECT_EQ(loose->GetNext(), nullptr);
  EXPECT_EQ(loose->GetPred(), nullptr);
  EXPECT_TRUE(walkMatches(doc->Objects()));
  // A predecessor from another list counts as none: the object goes first.
  doc->InsertObject(std::move(loose), nullptr, child);
  // "child" is in b's list, not the top level, so "middle" lands in front of [front, b].
  EXPECT_EQ(Names(doc->Objects()), (std::vector<std::string>{"middle", "front", "b"}));
  EXPECT_TRUE(walkMatches(doc->Objects()));

  // Materials follow the same rule as objects: [first], then "second" after "first", then "head"
  // to the front, giving indices 0, 1 and 2.
  Material* first = doc->InsertMaterial(Material::Alloc(kMaterialStandard));
  Material* second = doc->InsertMaterial(Material::Alloc(kMaterialStandard), first);
  Material* head = doc->InsertMaterial(Material::Alloc(kMaterialStandard));
  EXPECT_EQ(doc->IndexOfMaterial(head), 0);
  EXPECT_EQ(doc->IndexOfMaterial(first), 1);
  EXPECT_EQ(doc->IndexOfMaterial(second), 2);
  std::unique_ptr<Material> taken = first->Remove();
  EXPECT_EQ(doc->IndexOfMaterial(second), 1);
  // An element no longer in the list has index -1, and the later material moves up by one.
  EXPECT_EQ(doc->IndexOfMaterial(taken.get()), -1);
  // Shaders inserted without a predecessor are appended: s0 then s1 gives [s0, s1], which puts s1
  // at index 1.
  Shader* s0 = second->InsertShader(Shader::Alloc(kShaderBitmap));
  Shader* s1 = second->InsertShader(Shader::Alloc(kShaderBitmap));
  EXPECT_EQ(second->IndexOfShader(s1), 1);
  // An element of another kind is not among the shaders, so the look-up gives -1.
  EXPECT_EQ(second->IndexOfShader(a), -1);
  // Moving s0 to the other material leaves s1 alone at index 0 here and puts s0 at index 0 there.
  taken->InsertShader(s0->Remove());
  EXPECT_EQ(second->IndexOfShader(s1), 0);
  EXPECT_EQ(taken->IndexOfShader(s0), 0);

  RenderSettings* settings = doc->GetActiveRenderSettings();
  // Video posts without a predecessor go first: [1], then [0, 1], then "2" after "1" gives [0, 1,
  // 2].
  VideoPost* p1 = settings->InsertVideoPost(VideoPost::Alloc(1));
  VideoPost* p0 = settings->InsertVideoPost(VideoPost::Alloc(0));
  VideoPost* p2 = settings->InsertVideoPost(VideoPost::Alloc(2), p1);
  EXPECT_EQ(p0->GetNext(), p1);
  EXPECT_EQ(p1->GetNext(), p2);
  EXPECT_EQ(p2->GetNext(), nullptr);

  // Tags that an undo brings back are the object's tags again, in their order.
  child->InsertTag(Tag::Alloc(1));
  // Tag 2 goes after the first tag, giving tags of type [1, 2]. The group then records "child" and
  // removes tag 1, which is freed because the returned pointer is discarded.
  child->InsertTag(Tag::Alloc(2), child->GetFirstTag());
  doc->StartUndo();
  doc->AddUndo(UndoType::kChange, child);
  child->GetFirstTag()->Remove();
  doc->EndUndo();
  ASSERT_TRUE(doc->DoUndo());
  ASSERT_EQ(child->Tags().size(), 2u);
  // Removed from the back, so index 0 stays valid. Each returned `unique_ptr` is checked for its
  // type and freed at the end of its statement.
  EXPECT_EQ(child->Tags()[1]->Remove()->GetType(), 2);
  EXPECT_EQ(child->Tags()[0]->Remove()->GetType(), 1);
  EXPECT_TRUE(child->Tags().empty());
}

class Undo : public ::testing::Test {
 protected:
  // Each test gets a fresh document, freed when the fixture is destroyed.
  std::unique_ptr<Document> doc_ = Document::Alloc();
};

TEST_F(Undo, OneUndoTakesBackTheLastGroup) {
  // The state before the group is a light named "lamp" with parameter value 1.0 and one tag of
  // type 5612, and the engine entry 5300 in the render settings. The undo must bring all of this
  // back.
  SceneObject* light = Add(*doc_, "lamp", nullptr, nullptr, kObjectLight);
  light->SetParameter(90001, 1.0);
  light->InsertTag(Tag::Alloc(5612));
  RenderSettings* settings = doc_->GetActiveRenderSettings();
  HostContainer engine;
  engine.SetInt32(5300, 1036219);
  settings->SetData(engine, true);

  doc_->StartUndo();
  // The six records are: the new group, the light twice, the render settings, the new material and
  // the new video post. Only the records made inside the group count.
  SceneObject* group = Add(*doc_, "group");
  EXPECT_TRUE(doc_->AddUndo(UndoType::kNewObject, group));
  // "inside" has no record of its own; undoing the group's insertion removes it with its parent.
  Add(*doc_, "inside", group);  // goes with its parent
  EXPECT_TRUE(doc_->AddUndo(UndoType::kChange, light));
  light->SetEnabled(false);
  light->SetName("renamed");
  light->SetRelRot(Vector{1, 2, 3});
  light->SetParameter(90001, 2.0);
  // A second change record for the same light, taken before the tag is added, so the undo also
  // drops the new tag.
  EXPECT_TRUE(doc_->AddUndo(UndoType::kChange, light));
  light->InsertTag(Tag::Alloc(kTagTexture));
  EXPECT_TRUE(doc_->AddUndo(UndoType::kChange, settings));
  engine.SetInt32(5300, 0);
  settings->SetData(engine, true);
  Material* material = doc_->InsertMaterial(Material::Alloc(kMaterialStandard));
  EXPECT_TRUE(doc_->AddUndo(UndoType::kNewObject, material));
  VideoPost* post = settings->InsertVideoPost(VideoPost::Alloc(1021096));
  EXPECT_TRUE(doc_->AddUndo(UndoType::kNewObject, post));
  doc_->EndUndo();
  ASSERT_EQ(doc_->UndoStack().size(), 1u);
  EXPECT_EQ(doc_->UndoStack()[0].records.size(), 6u);

  // The single undo reverts the whole group: the group object goes, the light gets its name,
  // enabled state, rotation, parameter and only tag back, the engine entry returns, and the
  // material and video post are gone.
  EXPECT_TRUE(doc_->DoUndo());
  EXPECT_EQ(Names(doc_->Objects()), (std::vector<std::string>{"lamp"}));
  EXPECT_TRUE(light->GetEnabled());
  EXPECT_EQ(light->GetRelRot(), (Vector{0, 0, 0}));
  EXPECT_EQ(std::get<Float>(*light->GetParameter(90001)), 1.0);
  ASSERT_EQ(light->Tags().size(), 1u);
  EXPECT_EQ(light->GetFirstTag()->GetType(), 5612);
  EXPECT_EQ(settings->GetSettings().GetInt32(5300), 1036219);
  EXPECT_TRUE(doc_->Materials().empty());
  EXPECT_TRUE(settings->VideoPosts().empty());
  // The stack is empty now, so a further undo answers false.
  EXPECT_FALSE(doc_->DoUndo());
}

TEST_F(Undo, RecordsOnlyInsideAGroupAndForElementsOfTheDocument) {
  SceneObject* inside = Add(*doc_, "inside");
  auto outside = SceneObject::Alloc(kObjectNull);
  // Without an open group, a record is refused.
  EXPECT_FALSE(doc_->AddUndo(UndoType::kChange, inside));  // no group open
  doc_->StartUndo();
  // A nested `StartUndo` joins the open group, so the group closes only at the matching outer
  // `EndUndo`.
  doc_->StartUndo();  // joins the open group
  // An element that belongs to no document is refused even inside a group.
  EXPECT_FALSE(doc_->AddUndo(UndoType::kNewObject, outside.get()));
  EXPECT_TRUE(doc_->AddUndo(UndoType::kChange, inside));
  doc_->EndUndo();
  EXPECT_TRUE(doc_->IsUndoOpen());
  doc_->EndUndo();
  // An empty group leaves nothing on the stack, so only the first group, with its single record,
  // remains.
  doc_->StartUndo();  // a group without records is dropped
  doc_->EndUndo();
  ASSERT_EQ(doc_->UndoStack().size(), 1u);
  EXPECT_EQ(doc_->UndoStack()[0].records.size(), 1u);
}

TEST_F(Undo, FreedElementsAreNeitherTouchedNorBroughtBack) {
  doc_->StartUndo();
  SceneObject* group = Add(*doc_, "group");
  doc_->AddUndo(UndoType::kNewObject, group);
  SceneObject* child = Add(*doc_, "child", group);
  doc_->AddUndo(UndoType::kNewObject, child);
  doc_->AddUndo(UndoType::kChange, child);
  child->SetName("changed");
  Material* material = doc_->InsertMaterial(Material::Alloc(kMaterialStandard));
  doc_->AddUndo(UndoType::kNewObject, material);
  doc_->EndUndo();

  // Deleted without records, as clean-up deletes: freed at once.
  group->Remove();
  // Every element the group recorded is now freed. The undo still answers true, but it must
  // neither touch nor recreate them, so both lists stay empty.
  material->Remove();
  EXPECT_TRUE(doc_->DoUndo());
  EXPECT_TRUE(doc_->Objects().empty());
  EXPECT_TRUE(doc_->Materials().empty());
}

// Taken out but still alive: no longer the document's, so undo leaves it alone.
TEST_F(Undo, AnElementTakenOutOfTheDocumentIsPassedOver) {
  SceneObject* object = Add(*doc_, "object");
  doc_->StartUndo();
  doc_->AddUndo(UndoType::kChange, object);
  object->SetName("renamed");
  doc_->EndUndo();
  // Removed after the group closed. The record still names the object, but it no longer belongs to
  // the document, so the undo answers true and leaves its new name.
  std::unique_ptr<SceneObject> taken = object->Remove();
  EXPECT_TRUE(doc_->DoUndo());
  EXPECT_EQ(taken->GetName(), String("renamed"));
}

TEST(Session, ActiveDocumentAndCounters) {
  // The counters and the active document are session-wide, so they are reset first and no earlier
  // test leaks into the counts.
  ResetSceneCounters();
  SetActiveDocument(nullptr);
  EXPECT_EQ(GetActiveDocument(), nullptr);
  const Int64 before = LiveElementCount();
  auto doc = Document::Alloc();
  Document* raw = doc.get();
  // The session takes ownership. Replacing the document with null frees it, which brings the live
  // count back to `before`.
  SetActiveDocument(std::move(doc));
  EXPECT_EQ(GetActiveDocument(), raw);
  SetActiveDocument(nullptr);  // the host frees the document it held
  EXPECT_EQ(LiveElementCount(), before);
  EventAdd();
  EventAdd();
  RefreshInterface();
  // Each `EventAdd` and each `RefreshInterface` is counted separately, and `ResetSceneCounters`
  // sets both counts back to zero.
  EXPECT_EQ(EventCount(), 2);
  EXPECT_EQ(RefreshCount(), 1);
  ResetSceneCounters();
  EXPECT_EQ(EventCount(), 0);
}

}  // namespace
