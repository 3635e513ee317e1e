#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/behaviour.h"
#include "engine/block_cache.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class World;
struct Sprite;
struct HitArea;
struct UiRect;
struct UiText;
struct Button;
struct UiLayer;

// A scene object: name, active flag, parent/children, position and scale, and
// the components that give it looks and behaviour. Objects are owned by the
// World; everybody else holds plain pointers that die with the object.
//
// Positions: world objects are in world units, interface objects (those with a
// UiRect/UiText) in screen pixels with y up. A child's position is relative
// to its parent's position, scaled by the parent's scale.
class Object {
 public:
  Object(World& world, std::string name, int id);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // Made and dropped by the hundred on every scene load (see block_cache.h).
  static void* operator new(std::size_t size) { return TakeBlock(size); }
  static void operator delete(void* p, std::size_t size) noexcept { GiveBlock(p, size); }

  World& world() const { return world_; }
  int id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  // Kept up to date by every change of the active flag, the parent or
  // destruction, so the frame loop's many checks are a load, not a walk.
  bool activeInHierarchy() const { return inHierarchy_; }
  // Hiding an object ends the timed sequences of every behaviour below it.
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  const BlockVector<Object*>& children() const { return children_; }
  Object* child(std::size_t k) const { return k < children_.size() ? children_[k] : nullptr; }
  void SetParent(Object* parent);

  Vec2 localPosition;
  Vec2 localScale{1.0f, 1.0f};
  // How the object and everything below it are drawn, on top of where they
  // are: scaled about the object's position, moved (pixels for the
  // interface, world units in the world), faded and shaded. Drawing only:
  // hit areas, presses and positions stay where they are, so a motion never
  // moves what a finger can reach.
  struct Look {
    float scale = 1.0f;
    Vec2 offset;
    float alpha = 1.0f;  // multiplies every colour's alpha
    float shade = 1.0f;  // multiplies every colour's red, green and blue
    bool plain() const {
      return scale == 1.0f && offset.x == 0.0f && offset.y == 0.0f && alpha == 1.0f && shade == 1.0f;
    }
  };
  Look look;
  Vec2 position() const;  // in the parent chain's space
  void SetPosition(Vec2 p);
  Vec2 lossyScale() const;

  bool destroyed() const { return destroyed_; }
  bool survivesLoads() const { return survive_; }

  // Adds a component. Behaviours get their creation step once the builder that
  // made the object has finished (see World::FlushCreation).
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  // The engine's own kinds come from their slot or by kind; game behaviours
  // by their class key, over the behaviours only.
  template <class T>
  T* Get() const {
    if constexpr (std::is_same_v<T, Sprite>) {
      return sprite_;
    } else if constexpr (std::is_same_v<T, HitArea>) {
      return hitArea_;
    } else if constexpr (std::is_same_v<T, UiRect>) {
      return uiRect_;
    } else if constexpr (std::is_same_v<T, UiText>) {
      return uiText_;
    } else if constexpr (std::is_same_v<T, Button>) {
      return button_;
    } else if constexpr (std::is_same_v<T, UiLayer>) {
      return uiLayer_;
    } else if constexpr (requires { T::kKind; }) {
      for (const auto& c : components_)
        if (c->kind() == T::kKind) return static_cast<T*>(c.get());
      return nullptr;
    } else {
      static_assert(std::is_base_of_v<Behaviour, T>, "Get takes an engine component or a behaviour");
      // Declared by T itself, or a class derived from T would not be told
      // from T's base.
      static_assert(std::is_same_v<decltype(&T::IsClass), bool (T::*)(const void*) const>,
                    "a behaviour looked up by its class declares ENG_LOOKUP_CLASS");
      for (Behaviour* b : behaviours_)
        if (b->IsClass(&kClassKey<T>)) return static_cast<T*>(b);
      return nullptr;
    }
  }

  // First component of type T on this object or any descendant, depth first,
  // hidden ones included.
  template <class T>
  T* GetInChildren() const {
    if (T* t = Get<T>()) return t;
    for (Object* ch : children_)
      if (T* t = ch->GetInChildren<T>()) return t;
    return nullptr;
  }

  const BlockVector<std::unique_ptr<Component>>& components() const { return components_; }

  Object* FindChild(const std::string& name) const;  // direct children only

  // The first component of each kind the frame loop asks about, kept at
  // attach time so that pointer routing and drawing need no casts.
  Sprite* sprite() const { return sprite_; }
  HitArea* hitArea() const { return hitArea_; }
  UiRect* uiRect() const { return uiRect_; }
  UiText* uiText() const { return uiText_; }
  Button* button() const { return button_; }
  UiLayer* uiLayer() const { return uiLayer_; }
  const BlockVector<Behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  // Recomputes the cached flag of this subtree from the parent's.
  void RefreshHierarchy();

  World& world_;
  std::string name_;
  int id_;
  bool active_ = true;
  bool destroyed_ = false;
  bool survive_ = false;
  bool inHierarchy_ = true;
  Object* parent_ = nullptr;
  BlockVector<Object*> children_;
  BlockVector<std::unique_ptr<Component>> components_;
  BlockVector<Behaviour*> behaviours_;
  Sprite* sprite_ = nullptr;
  HitArea* hitArea_ = nullptr;
  UiRect* uiRect_ = nullptr;
  UiText* uiText_ = nullptr;
  Button* button_ = nullptr;
  UiLayer* uiLayer_ = nullptr;
};

}  // namespace eng
