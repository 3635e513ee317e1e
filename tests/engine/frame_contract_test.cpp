// What the game relies on from the engine's frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/single_instance.h"
#include "engine/world.h"
#include "frontend/posix/local_platform.h"

namespace {

struct Services {
  eng::LocalPlatform services{"/nonexistent", "/nonexistent", 7};
  eng::World world{services.platform(), eng::ScreenInfo{1080, 2340, 420}};
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Frame(1.0 / 60.0);
  }
};

// Records every step it is given, in order, into a shared journal.
struct Recorder : eng::Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  void Awake() override { journal->push_back(tag + ".awake"); }
  void Start() override { journal->push_back(tag + ".start"); }
  void Update() override { journal->push_back(tag + ".update"); }
  void OnPointerDown() override { journal->push_back(tag + ".down"); }
  void OnPointerEnter() override { journal->push_back(tag + ".enter"); }
};

Recorder* AddRecorder(eng::Object* o, std::vector<std::string>& j, std::string tag) {
  auto* r = o->Add<Recorder>();
  r->journal = &j;
  r->tag = std::move(tag);
  return r;
}

int Count(const std::vector<std::string>& j, const std::string& s) {
  return static_cast<int>(std::count(j.begin(), j.end(), s));
}

// Behaviours found by their class: a derived class answers for its base,
// never the other way round, and a class with another base before the
// behaviour comes back as the object that was added.
struct LookupPanel : eng::Behaviour {
  ENG_LOOKUP_CLASS(LookupPanel, eng::Behaviour)
};
struct LookupOfferPanel : LookupPanel {
  ENG_LOOKUP_CLASS(LookupOfferPanel, LookupPanel)
};
struct LookupListener {
  virtual ~LookupListener() = default;
  int heard = 0;
};
struct LookupEffects : LookupListener, eng::Behaviour {
  ENG_LOOKUP_CLASS(LookupEffects, eng::Behaviour)
};

TEST(FrameContract, GetFindsABehaviourByItsClassOrABaseOfIt) {
  Services s;
  eng::Object* offer = s.world.CreateObject("offer");
  auto* offerFx = offer->Add<LookupEffects>();
  auto* offerPanel = offer->Add<LookupOfferPanel>();
  eng::Object* plain = s.world.CreateObject("plain");
  auto* plainPanel = plain->Add<LookupPanel>();
  s.world.FlushCreation();

  EXPECT_EQ(offer->Get<LookupOfferPanel>(), offerPanel);
  EXPECT_EQ(offer->Get<LookupPanel>(), offerPanel);
  EXPECT_EQ(offer->Get<LookupEffects>(), offerFx);
  EXPECT_EQ(plain->Get<LookupPanel>(), plainPanel);
  EXPECT_EQ(plain->Get<LookupOfferPanel>(), nullptr);
  EXPECT_EQ(plain->Get<LookupEffects>(), nullptr);
  EXPECT_EQ(s.world.FindComponent<LookupOfferPanel>(), offerPanel);
}

TEST(FrameContract, StartRunsOnceBeforeFirstUpdateAndOnlyWhenActive) {
  Services s;
  std::vector<std::string> j;
  eng::Object* shown = s.world.CreateObject("shown");
  eng::Object* hidden = s.world.CreateObject("hidden");
  hidden->SetActive(false);
  AddRecorder(shown, j, "a");
  AddRecorder(hidden, j, "b");
  s.world.FlushCreation();
  s.Frames(3);
  EXPECT_EQ(Count(j, "a.start"), 1);
  EXPECT_EQ(Count(j, "a.update"), 3);
  EXPECT_LT(std::find(j.begin(), j.end(), "a.start") - j.begin(),
            std::find(j.begin(), j.end(), "a.update") - j.begin());
  EXPECT_EQ(Count(j, "b.awake"), 0);
  EXPECT_EQ(Count(j, "b.start"), 0);

  hidden->SetActive(true);  // creation step at once, start with the next frame
  EXPECT_EQ(Count(j, "b.awake"), 1);
  s.Frames(2);
  EXPECT_EQ(Count(j, "b.start"), 1);
  EXPECT_EQ(Count(j, "b.update"), 2);
  hidden->SetActive(false);
  hidden->SetActive(true);
  s.Frames(1);
  EXPECT_EQ(Count(j, "b.start"), 1) << "start never runs twice";
}

TEST(FrameContract, UpdatesRunInCreationOrder) {
  Services s;
  std::vector<std::string> j;
  AddRecorder(s.world.CreateObject("first"), j, "1");
  AddRecorder(s.world.CreateObject("second"), j, "2");
  s.world.FlushCreation();
  s.Frames(1);
  j.clear();
  s.Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"1.update", "2.update"}));
}

struct Quiet : eng::Behaviour {};

// Makes one more recorder from its own per-frame step, on the first frame.
struct Spawner : eng::Behaviour {
  std::vector<std::string>* journal = nullptr;
  bool spawned = false;
  void Update() override {
    journal->push_back("s.update");
    if (spawned) return;
    spawned = true;
    AddRecorder(world().CreateObject("late"), *journal, "late");
    world().FlushCreation();
  }
};

// A behaviour made in the middle of the steps joins on the next frame, after
// those made before it; one without a per-frame step of its own is never
// stepped, and hiding and showing keep everything in creation order.
TEST(FrameContract, BehavioursMadeDuringAFrameJoinOnTheNextInCreationOrder) {
  Services s;
  std::vector<std::string> j;
  s.world.CreateObject("quiet")->Add<Quiet>();
  auto* sp = s.world.CreateObject("spawner")->Add<Spawner>();
  sp->journal = &j;
  eng::Object* tail = s.world.CreateObject("tail");
  AddRecorder(tail, j, "t");
  s.world.FlushCreation();
  s.Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"t.awake", "t.start", "s.update", "late.awake", "t.update"}));
  j.clear();
  s.Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"late.start", "s.update", "t.update", "late.update"}));
  j.clear();
  tail->SetActive(false);
  s.Frames(1);
  tail->SetActive(true);
  s.Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"s.update", "late.update", "s.update", "t.update", "late.update"}));
}

// The active-in-hierarchy flag follows every change above an object: its own
// flag, an ancestor's, a new parent, destruction.
TEST(FrameContract, ActiveInHierarchyFollowsEveryChangeAbove) {
  Services s;
  eng::World& w = s.world;
  eng::Object* root = w.CreateObject("root");
  eng::Object* mid = w.CreateObject("mid", root);
  eng::Object* leaf = w.CreateObject("leaf", mid);
  eng::Object* other = w.CreateObject("other");
  auto walk = [](const eng::Object* o) {
    for (; o; o = o->parent())
      if (!o->activeSelf() || o->destroyed()) return false;
    return true;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"hide the root", [&] { root->SetActive(false); }},
      {"hide the leaf under a hidden root", [&] { leaf->SetActive(false); }},
      {"show the root, leaf still hidden", [&] { root->SetActive(true); }},
      {"show the leaf", [&] { leaf->SetActive(true); }},
      {"hide the middle", [&] { mid->SetActive(false); }},
      {"move the middle under a hidden root",
       [&] {
         other->SetActive(false);
         mid->SetActive(true);
         mid->SetParent(other);
       }},
      {"show that root", [&] { other->SetActive(true); }},
      {"move the leaf to the top", [&] { leaf->SetParent(nullptr); }},
      {"move it back under the middle", [&] { leaf->SetParent(mid); }},
      {"destroy the middle", [&] { w.Destroy(mid); }},
      {"show the destroyed leaf", [&] { leaf->SetActive(true); }},
  };
  for (const Step& st : steps) {
    st.act();
    for (const eng::Object* o : {root, mid, leaf, other})
      EXPECT_EQ(o->activeInHierarchy(), walk(o)) << st.what << ": " << o->name();
  }
}

struct Waiter : eng::Behaviour {
  int acted = 0;
};

TEST(FrameContract, SequenceActsOnceAfterItsWait) {
  Services s;
  auto* w = s.world.CreateObject("w")->Add<Waiter>();
  s.world.FlushCreation();
  w->StartSequence(0.1, [w] { ++w->acted; });
  s.Frames(5);
  EXPECT_EQ(w->acted, 0) << "5 frames are less than 0.1 s";
  s.Frames(1);
  EXPECT_EQ(w->acted, 1) << "6 frames of 1/60 s make 0.1 s";
  s.Frames(10);
  EXPECT_EQ(w->acted, 1);
}

TEST(FrameContract, SequenceOnHiddenOrDestroyedObjectNeverActs) {
  Services s;
  eng::Object* parent = s.world.CreateObject("panel");
  auto* onChild = s.world.CreateObject("child", parent)->Add<Waiter>();
  auto* onSelf = parent->Add<Waiter>();
  auto* doomed = s.world.CreateObject("doomed")->Add<Waiter>();
  s.world.FlushCreation();
  onChild->StartSequence(0.1, [onChild] { ++onChild->acted; });
  onSelf->StartSequence(0.1, [onSelf] { ++onSelf->acted; });
  doomed->StartSequence(0.1, [doomed] { ++doomed->acted; });
  s.Frames(1);
  parent->SetActive(false);  // hiding the parent ends the child's sequences too
  s.world.Destroy(doomed->object());
  s.Frames(1);
  parent->SetActive(true);  // showing it again does not bring them back
  s.Frames(20);
  EXPECT_EQ(onChild->acted, 0);
  EXPECT_EQ(onSelf->acted, 0);
  EXPECT_EQ(s.world.pendingSequences(), 0u);
}

// A behaviour that closes a gate in its click and reads it in Update, like the
// HUD and the board do.
struct GateReader : eng::Behaviour {
  bool* gate = nullptr;
  std::vector<std::string>* journal = nullptr;
  void Update() override {
    if (world().input().upThisFrame) journal->push_back(*gate ? "release-open" : "release-closed");
  }
};

TEST(FrameContract, InterfaceClicksRunBeforePerFrameStepsInTheSameFrame) {
  Services s;
  bool gate = true;
  std::vector<std::string> j;
  auto* reader = s.world.CreateObject("board")->Add<GateReader>();
  reader->gate = &gate;
  reader->journal = &j;
  eng::Object* btn = s.world.CreateObject("btnHint");
  btn->localPosition = {100, 2300};
  btn->Add<eng::UiRect>()->width = 80;
  btn->Add<eng::Button>()->AddListener([&] {
    gate = false;
    j.push_back("click");
  });
  s.world.FlushCreation();
  s.Frames(1);
  s.world.PushPointer({eng::PointerEvent::Type::Down, {100, 2300}});
  s.Frames(1);
  s.world.PushPointer({eng::PointerEvent::Type::Up, {100, 2300}});
  s.Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"click", "release-closed"}));
}

TEST(FrameContract, ClickNeedsPressAndReleaseOnTheSameActiveButton) {
  Services s;
  int clicks = 0;
  auto make = [&](const char* name, float x) {
    eng::Object* b = s.world.CreateObject(name);
    b->localPosition = {x, 500};
    b->Add<eng::UiRect>()->width = 100;
    b->Add<eng::Button>()->AddListener([&] { ++clicks; });
    return b;
  };
  eng::Object* a = make("a", 100);
  make("b", 400);
  struct Step {
    float downX, upX;
    bool hideBeforeUp;
    int expected;
  };
  const Step steps[] = {{100, 100, false, 1}, {100, 400, false, 0}, {100, 250, false, 0}, {100, 100, true, 0}};
  for (const Step& st : steps) {
    clicks = 0;
    a->SetActive(true);
    s.world.PushPointer({eng::PointerEvent::Type::Down, {st.downX, 500}});
    s.Frames(1);
    if (st.hideBeforeUp) a->SetActive(false);
    s.world.PushPointer({eng::PointerEvent::Type::Up, {st.upX, 500}});
    s.Frames(1);
    EXPECT_EQ(clicks, st.expected) << "down " << st.downX << " up " << st.upX;
  }
}

TEST(FrameContract, HitAreasGetPressAndEntryUnlessPointerIsOverTheInterface) {
  Services s;
  std::vector<std::string> j;
  auto cell = [&](const char* name, float wx) {
    eng::Object* o = s.world.CreateObject(name);
    o->localPosition = {wx, 0};
    o->Add<eng::HitArea>();  // 100 x 100 sprite px = 1 world unit = 100 screen px
    AddRecorder(o, j, name);
    return o;
  };
  cell("c1", 0.0f);  // screen centre (540, 1170)
  cell("c2", 1.0f);  // (640, 1170)
  eng::Object* bar = s.world.CreateObject("bar");
  bar->localPosition = {740, 1170};
  bar->Add<eng::UiRect>()->width = 100;
  eng::Object* c3 = cell("c3", 2.0f);  // under the interface rect
  s.world.FlushCreation();
  s.Frames(1);
  j.clear();
  auto ev = [&](eng::PointerEvent::Type t, float x) {
    s.world.PushPointer({t, {x, 1170}});
    s.Frames(1);
  };
  ev(eng::PointerEvent::Type::Down, 540);
  ev(eng::PointerEvent::Type::Move, 560);  // still inside c1: no entry
  ev(eng::PointerEvent::Type::Move, 640);
  ev(eng::PointerEvent::Type::Move, 740);  // c3 lies under the bar
  ev(eng::PointerEvent::Type::Up, 740);
  std::vector<std::string> pointer;
  for (auto& e : j)
    if (e.find("update") == std::string::npos) pointer.push_back(e);
  EXPECT_EQ(pointer, (std::vector<std::string>{"c1.down", "c2.enter"}));
  (void)c3;
}

// Writes the pointer state each per-frame step sees.
struct InputProbe : eng::Behaviour {
  std::vector<std::string>* journal = nullptr;
  void Update() override {
    const eng::Input& in = world().input();
    std::string s = "input:";
    if (in.held) s += " held";
    if (in.downThisFrame) s += " down";
    if (in.upThisFrame) s += " up";
    journal->push_back(s);
  }
};

// A press that follows a release in the same frame waits a frame: the game
// sees the release with no press held, then the new press. Moves that follow
// a press in the same frame wait a frame too, so the game has taken the press
// before the pointer moves on.
TEST(FrameContract, APressAfterAReleaseAndAMoveAfterAPressWaitAFrame) {
  using T = eng::PointerEvent::Type;
  struct Ev {
    T type;
    float x;
  };
  struct Case {
    const char* what;
    std::vector<std::vector<Ev>> frames;          // events pushed before each frame
    std::vector<std::vector<std::string>> steps;  // what each frame reports
  };
  const Case cases[] = {
      {"tap, then a press on the next cell",
       {{{T::Down, 540}, {T::Up, 540}, {T::Down, 640}}, {}, {}},
       {{"c1.down", "input: down up"}, {"c2.down", "input: held down"}, {"input: held"}}},
      {"two taps and a press: each release gets its own frame",
       {{{T::Down, 540}, {T::Up, 540}, {T::Down, 640}, {T::Up, 640}, {T::Down, 540}}, {}, {}},
       {{"c1.down", "input: down up"}, {"c2.down", "input: down up"}, {"c1.down", "input: held down"}}},
      {"a flick: press, moves and release in one frame",
       {{{T::Down, 540}, {T::Move, 600}, {T::Move, 640}, {T::Up, 640}}, {}, {}},
       {{"c1.down", "input: held down"}, {"c2.enter", "input: up"}, {"input:"}}},
      {"press, move, release, press, move: each press has a frame of its own",
       {{{T::Down, 540}, {T::Move, 640}, {T::Up, 640}, {T::Down, 640}, {T::Move, 540}}, {}, {}, {}},
       {{"c1.down", "input: held down"},
        {"c2.enter", "input: up"},
        {"c2.down", "input: held down"},
        {"c1.enter", "input: held"}}},
      {"moves in the frames after a press are not held back",
       {{{T::Down, 540}}, {{T::Move, 640}, {T::Up, 640}}},
       {{"c1.down", "input: held down"}, {"c2.enter", "input: up"}}},
      {"release and press in different frames: nothing waits",
       {{{T::Down, 540}, {T::Up, 540}}, {{T::Down, 640}}},
       {{"c1.down", "input: down up"}, {"c2.down", "input: held down"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Services s;
    std::vector<std::string> j;
    for (const auto& [name, wx] : {std::pair<const char*, float>{"c1", 0.0f}, {"c2", 1.0f}}) {
      eng::Object* o = s.world.CreateObject(name);
      o->localPosition = {wx, 0};
      o->Add<eng::HitArea>();
      AddRecorder(o, j, name);
    }
    s.world.CreateObject("probe")->Add<InputProbe>()->journal = &j;
    s.world.FlushCreation();
    s.Frames(1);
    for (std::size_t f = 0; f < c.steps.size(); ++f) {
      j.clear();
      if (f < c.frames.size())
        for (const Ev& e : c.frames[f]) s.world.PushPointer({e.type, {e.x, 1170}});
      s.Frames(1);
      std::vector<std::string> seen;
      for (const std::string& e : j)
        if (e.find(".update") == std::string::npos) seen.push_back(e);
      EXPECT_EQ(seen, c.steps[f]) << "frame " << f;
    }
  }
}

// A scene-level singleton in the style of the game's Inst members.
struct Single : eng::Behaviour {
  static inline Single* Inst = nullptr;
  void Awake() override { eng::ClaimInstance(Inst, this, false); }
  void OnDestroy() override { eng::ReleaseInstance(Inst, this); }
};

// A service that every scene's layout brings along, kept across loads.
struct Service : eng::Behaviour {
  ENG_LOOKUP_CLASS(Service, eng::Behaviour)
  static inline Service* Inst = nullptr;
  int calls = 0;
  void Awake() override { eng::ClaimInstance(Inst, this, true); }
  void OnDestroy() override { eng::ReleaseInstance(Inst, this); }
};

TEST(FrameContract, SceneLoadKeepsOnlySurvivorsAndBuildsTheNewScene) {
  Services s;
  int built = 0;
  s.world.RegisterScene("One", [&](eng::World& w) {
    w.CreateObject("one-object");
    w.CreateObject("single")->Add<Single>();
  });
  s.world.RegisterScene("Two", [&](eng::World& w) {
    ++built;
    w.CreateObject("two-object");
  });
  s.world.LoadSceneNow("One");
  eng::Object* keeper = s.world.CreateObject("keeper");
  s.world.CreateObject("keeper-child", keeper);
  s.world.DontDestroyOnLoad(keeper);
  ASSERT_NE(Single::Inst, nullptr);

  s.world.LoadScene("Two");  // at the end of the frame
  EXPECT_NE(s.world.Find("one-object"), nullptr);
  s.Frames(1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(s.world.sceneName(), "Two");
  EXPECT_EQ(s.world.Find("one-object"), nullptr);
  EXPECT_NE(s.world.Find("two-object"), nullptr);
  EXPECT_NE(s.world.Find("keeper"), nullptr);
  EXPECT_NE(s.world.Find("keeper-child"), nullptr);
  EXPECT_EQ(Single::Inst, nullptr) << "a destroyed singleton's Inst is cleared";
}

TEST(FrameContract, DuplicateSingletonDestroysItselfAndFirstStays) {
  Services s;
  auto* first = s.world.CreateObject("a")->Add<Single>();
  s.world.FlushCreation();
  s.world.CreateObject("b")->Add<Single>();
  s.world.FlushCreation();
  s.Frames(1);
  EXPECT_EQ(Single::Inst, first);
  EXPECT_EQ(s.world.Find("b"), nullptr);
  s.world.Destroy(first->object());
  s.Frames(1);
  EXPECT_EQ(Single::Inst, nullptr);
}

TEST(FrameContract, ServiceSingletonSurvivesReloadsAndItsLaterCopiesGo) {
  Services s;
  s.world.RegisterScene("One", [](eng::World& w) { w.CreateObject("service")->Add<Service>(); });
  s.world.LoadSceneNow("One");
  Service* first = Service::Inst;
  ASSERT_NE(first, nullptr);
  first->calls = 3;
  for (int load = 0; load < 2; ++load) {
    s.world.LoadScene("One");
    s.Frames(2);
    EXPECT_EQ(Service::Inst, first) << "the first instance keeps its state";
    EXPECT_EQ(Service::Inst->calls, 3);
    int copies = 0;
    for (const auto& o : s.world.objects()) copies += !o->destroyed() && o->Get<Service>() ? 1 : 0;
    EXPECT_EQ(copies, 1) << "the copy each load brings destroys itself";
  }
  s.world.Destroy(first->object());
  s.Frames(1);
  EXPECT_EQ(Service::Inst, nullptr);
}

TEST(FrameContract, MainQueueWorkRunsOnTheNextFrame) {
  Services s;
  int ran = 0;
  s.world.mainQueue().Post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  s.Frames(1);
  EXPECT_EQ(ran, 1);
}

TEST(Camera, ScreenWorldRoundTrip) {
  eng::Camera c;
  c.screenW = 1080;
  c.screenH = 1920;
  c.orthoSize = 9.6f;
  const eng::Vec2 w = c.ScreenToWorld({0, 0});
  EXPECT_FLOAT_EQ(w.x, -5.4f);
  EXPECT_FLOAT_EQ(w.y, -9.6f);
  const eng::Vec2 s = c.WorldToScreen({1.0f, 2.0f});
  EXPECT_FLOAT_EQ(s.x, 640.0f);
  EXPECT_FLOAT_EQ(s.y, 1160.0f);
}

// Sleeps after each late step until woken; counts its steps.
struct Sleeper : eng::Behaviour {
  int updates = 0;
  int lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override {
    ++lates;
    Sleep();
  }
};

// Wakes its target in its per-frame step when asked to.
struct Waker : eng::Behaviour {
  eng::Behaviour* target = nullptr;
  bool wake = false;
  void Update() override {
    if (wake) target->Wake();
    wake = false;
  }
};

TEST(FrameContract, ASleepingBehaviourIsSkippedUntilWokenAndWakesInTheSameFrame) {
  Services s;
  auto* waker = s.world.CreateObject("waker")->Add<Waker>();
  auto* sleeper = s.world.CreateObject("sleeper")->Add<Sleeper>();
  waker->target = sleeper;
  s.Frames(1);
  EXPECT_EQ(sleeper->updates, 1);
  EXPECT_EQ(sleeper->lates, 1);
  EXPECT_TRUE(sleeper->asleep());
  s.Frames(5);
  EXPECT_EQ(sleeper->updates, 1);
  EXPECT_EQ(sleeper->lates, 1);
  // Woken by an earlier behaviour's step: the late step comes that frame.
  waker->wake = true;
  s.Frames(1);
  EXPECT_EQ(sleeper->lates, 2);
  EXPECT_TRUE(sleeper->asleep());
  // Woken between frames: both steps on the next.
  sleeper->Wake();
  s.Frames(1);
  EXPECT_EQ(sleeper->updates, 2);
  EXPECT_EQ(sleeper->lates, 3);
  s.Frames(3);
  EXPECT_EQ(sleeper->lates, 3);
}

// The world finds the areas near a move from an index of where they lie:
// areas that move, grow, change parent or come and go must be found where
// they are now, as a test of every area would.
TEST(FrameContract, HitAreasAreFoundWhereTheyAreNowAfterTheyChange) {
  Services s;
  std::vector<std::string> j;
  eng::Object* row = s.world.CreateObject("row");
  auto cell = [&](const char* name, float wx, eng::Object* parent) {
    eng::Object* o = s.world.CreateObject(name, parent);
    o->localPosition = {wx, 0};
    o->Add<eng::HitArea>();  // 1 world unit = 100 screen px
    AddRecorder(o, j, name);
    return o;
  };
  eng::Object* a = cell("a", 0.0f, row);  // screen (540, 1170)
  eng::Object* b = cell("b", 1.0f, row);  // (640, 1170)
  eng::Object* other = s.world.CreateObject("other");
  s.world.FlushCreation();
  s.Frames(1);
  auto entered = [&](float x0, float x1) {
    j.clear();
    s.world.PushPointer({eng::PointerEvent::Type::Down, {x0, 1500}});
    s.Frames(1);
    s.world.PushPointer({eng::PointerEvent::Type::Move, {x0, 1170}});
    s.Frames(1);
    s.world.PushPointer({eng::PointerEvent::Type::Move, {x1, 1170}});
    s.Frames(1);
    s.world.PushPointer({eng::PointerEvent::Type::Up, {x1, 1170}});
    s.Frames(1);
    std::string out;
    for (auto& e : j)
      if (e.find(".enter") != std::string::npos) out += e.substr(0, e.find('.'));
    return out;
  };
  EXPECT_EQ(entered(300, 700), "ab");
  b->localPosition = {-2.0f, 0};  // b now at (340, 1170)
  EXPECT_EQ(entered(300, 700), "ba");
  row->localPosition = {3.0f, 0};  // the parent moves both: a at (840), b at (640)
  EXPECT_EQ(entered(300, 700), "b");
  row->localScale = {0.5f, 0.5f};  // a at (840) half as wide, b at (740)
  EXPECT_EQ(entered(300, 700), "");
  EXPECT_EQ(entered(300, 900), "ba");
  a->Get<eng::HitArea>()->width = 20.0f;  // a now 840 +- 5 px
  EXPECT_EQ(entered(300, 832), "b");
  b->SetParent(other);  // b at (340, 1170) again, full size
  EXPECT_EQ(entered(300, 700), "b");
  cell("c", -1.0f, nullptr);  // (440, 1170)
  s.world.FlushCreation();
  EXPECT_EQ(entered(300, 500), "bc");
  s.world.Destroy(a);
  s.Frames(1);
  EXPECT_EQ(entered(300, 900), "bc");
}

}  // namespace
