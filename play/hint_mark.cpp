/*
 * Shows the ring while the digit has the hint colour, hides it otherwise, then sleeps until woken.
 */
#include "play/hint_mark.h"

#include "board/common_rq.h"
#include "board/text_child.h"
#include "engine/object.h"

void HintMark::Start() { digit_ = FirstTextChild(object()); }

void HintMark::LateUpdate() {
  if (!ring) return;
  const bool hinted = digit_ && digit_->color == CommonRQ::colorHint;
  if (ring->activeSelf() != hinted) ring->SetActive(hinted);
  Sleep();
}
