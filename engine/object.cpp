/*
 * Keeps the scene tree: parent and child links, the cached active flag and the quick slots for
 * components. SetParent and Attach also tell the world which of its cached orders no longer hold.
 * Positions and scales are not cached but worked out through the parents on each call.
 */
#include "engine/object.h"

#include <algorithm>
#include <type_traits>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/world.h"

namespace eng {

Object::Object(World& world, std::string name, int id) : world_(world), name_(std::move(name)), id_(id) {}

Object::~Object() = default;

void Object::RefreshHierarchy() {
  const bool on = active_ && !destroyed_ && (!parent_ || parent_->inHierarchy_);
  // A subtree whose flag stays as it was needs no walk: its children's
  // flags depend on nothing else that changed.
  if (on == inHierarchy_) return;
  // Set before the children are visited, because each of them reads its parent's flag.
  inHierarchy_ = on;
  for (Object* c : children_) c->RefreshHierarchy();
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshHierarchy();
  // The flag is refreshed by now, and the choice depends on it: an object switched on under a
  // hidden parent flushes nothing.
  if (!active)
    world_.CancelSequencesOf(this);
  else if (activeInHierarchy())
    world_.FlushCreation();
}

void Object::SetParent(Object* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // The local position and scale are kept, so the object's place in the world follows the new
  // parent.
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  RefreshHierarchy();
  world_.InvalidateUiOrder();
  world_.InvalidateHitOrder();  // the areas below may lie elsewhere now
}

Vec2 Object::position() const {
  if (!parent_) return localPosition;
  const Vec2 ps = parent_->lossyScale();
  const Vec2 pp = parent_->position();
  // A parent at 10 with scale 2 puts a child with local 3 at 10 + 3 * 2 = 16.
  return {pp.x + localPosition.x * ps.x, pp.y + localPosition.y * ps.y};
}

void Object::SetPosition(Vec2 p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  const Vec2 ps = parent_->lossyScale();
  const Vec2 pp = parent_->position();
  // The inverse of position(): target 16 under a parent at 10 with scale 2 gives local 3. A zero
  // scale cannot be undone, so that axis becomes 0.
  localPosition = {ps.x != 0.0f ? (p.x - pp.x) / ps.x : 0.0f, ps.y != 0.0f ? (p.y - pp.y) / ps.y : 0.0f};
}

Vec2 Object::lossyScale() const {
  Vec2 s = localScale;
  for (const Object* o = parent_; o; o = o->parent_) {
    s.x *= o->localScale.x;
    s.y *= o->localScale.y;
  }
  return s;
}

Object* Object::FindChild(const std::string& name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Object::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  // Taken before the move below, which leaves c null.
  Component* raw = c.get();
  // Objects carry a handful of parts: one allocation instead of three.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  // The first component of a kind keeps the slot. A second Sprite is still owned by the object,
  // but Get goes on returning the first.
  auto keep = [raw](auto*& slot) {
    if (!slot) slot = static_cast<std::remove_reference_t<decltype(slot)>>(raw);
  };
  switch (raw->kind()) {
    case ComponentKind::Behaviour: {
      auto* b = static_cast<Behaviour*>(raw);
      if (behaviours_.empty()) behaviours_.reserve(2);
      behaviours_.push_back(b);
      world_.RegisterBehaviour(b);
      break;
    }
    case ComponentKind::Sprite:
      keep(sprite_);
      break;
    case ComponentKind::HitArea:
      keep(hitArea_);
      world_.InvalidateHitOrder();
      break;
    case ComponentKind::UiRect:
      keep(uiRect_);
      world_.InvalidateUiOrder();
      break;
    case ComponentKind::UiText:
      keep(uiText_);
      world_.InvalidateUiOrder();
      break;
    case ComponentKind::Button:
      keep(button_);
      break;
    case ComponentKind::UiLayer:
      keep(uiLayer_);
      world_.InvalidateUiOrder();
      break;
    default:
      break;
  }
}

}  // namespace eng
