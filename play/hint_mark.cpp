#include "play/hint_mark.h"

#include "board/common_rq.h"
#include "board/text_child.h"
#include "engine/object.h"

void HintMark::LateUpdate() {
  if (!ring) return;
  const eng::WorldText* digit = FirstTextChild(object());
  const bool hinted = digit && digit->color == CommonRQ::colorHint;
  if (ring->activeSelf() != hinted) ring->SetActive(hinted);
}
