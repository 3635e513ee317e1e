/*
 * Turns the HUD's objects into one JSON object of visibility flags and texts. The small helpers
 * absorb null pointers, so DumpUi needs a single early exit, for when no GameFace is up. Hint and
 * coin texts come from the panel components on their canvas objects, and are read whether or not
 * those panels are showing.
 */
#include "app/state_dump.h"
#include "engine/world.h"
#include "ui/game_face.h"
#include "ui/hint_panel.h"
#include "ui/setting_panel.h"

namespace {

// Takes parents into account: an active object under a hidden panel counts as not shown.
bool Shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
bool Shown(const eng::Component* c) { return c && Shown(c->object()); }
std::string TextOf(const eng::UiText* t) { return t ? t->text : std::string(); }

}  // namespace

void DumpUi(eng::World& world, eng::JsonWriter& j) {
  (void)world;
  j.Key("ui");
  const GameFace* face = GameFace::Inst;
  if (!face) {
    j.Null();  // no HUD in this scene
    return;
  }
  j.BeginObject();
  j.Key("canvasReady").Bool(Shown(face->canvasReady));
  j.Key("topBar").Bool(Shown(face->topBar));
  j.Key("canvasSS").Bool(Shown(face->canvasSS));
  j.Key("canvasHint").Bool(Shown(face->canvasHint));
  j.Key("canvasSetting").Bool(Shown(face->canvasSetting));
  j.Key("canvasGuide").Bool(Shown(face->canvasGuide));
  j.Key("txtDetail").BeginObject().Key("shown").Bool(Shown(face->txtDetail));
  j.Key("text").String(TextOf(face->txtDetail)).EndObject();
  j.Key("txtSlide").BeginObject().Key("shown").Bool(Shown(face->txtSlide));
  j.Key("text").String(TextOf(face->txtSlide)).EndObject();
  j.Key("btnHint").Bool(Shown(face->btnHint));
  j.Key("btnSetting").Bool(Shown(face->btnSetting));
  j.Key("txtContent").String(TextOf(face->txtContent));
  // Either the canvas or its component may be missing. The type is then 0, with empty texts.
  const HintPanel* hint = face->canvasHint ? face->canvasHint->Get<HintPanel>() : nullptr;
  j.Key("hint").BeginObject();
  j.Key("type").Int(hint ? hint->type : 0);
  j.Key("title").String(hint ? TextOf(hint->txtTitle) : std::string());
  j.Key("content").String(hint ? TextOf(hint->txtContent) : std::string());
  j.EndObject();
  const SettingPanel* setting = face->canvasSetting ? face->canvasSetting->Get<SettingPanel>() : nullptr;
  j.Key("coinNum").String(setting ? TextOf(setting->txtCoinNum) : std::string());
  j.EndObject();
}
