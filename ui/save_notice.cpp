/*
 * Asks the store on every late update and switches the label only when the answer changes.
 */
#include "ui/save_notice.h"

#include "engine/object.h"
#include "engine/world.h"

void SaveNotice::LateUpdate() {
  if (!label || !label->object()) return;
  const int show = world().store().saved() ? 0 : 1;
  if (show == shown_) return;
  shown_ = show;
  label->object()->SetActive(show == 1);
}
