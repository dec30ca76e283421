/*
 * Runs the pop-up's life one timer tick at a time. setCountdown sets the display ticks and
 * stickiness, setMode chooses fading or sliding, and each tick returns an AlertStep saying whether
 * to move, change alpha, change topmost or close. The countdown falls only while the window is
 * fully shown, not held and not sticky. At zero, the window fades or slides back out until it
 * closes.
 */
#include "controls/popup/AlertMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zp {

AlertMotion::AlertMotion(int32_t bottomLimit, int32_t screenHeight)
    : bottomLimit_(bottomLimit), screenHeight_(screenHeight), top_(bottomLimit) {}

std::string AlertMotion::setCountdown(int32_t displaySeconds, const std::string& message) {
  dismissed_ = false;
  if (displaySeconds > 0) {
    // The product is computed in 64 bits and clamped, so a huge number of seconds cannot overflow
    // the tick count.
    const int64_t ticks = int64_t{displaySeconds} * kTicksPerSecond;
    ticks_ = static_cast<int32_t>(std::min<int64_t>(ticks, std::numeric_limits<int32_t>::max()));
    return message;
  }
  // With zero or negative seconds the window is sticky: one tick keeps it shown, and that tick is
  // never counted down.
  sticky_ = true;
  ticks_ = 1;
  if (displaySeconds < 0) {
    clickProof_ = true;
    return message;
  }
  // Only zero seconds adds the close hint, because a negative value makes clicks do nothing.
  return "(click here to close)\r\n" + message;
}

AlertStep AlertMotion::setMode(bool fade, int32_t windowHeight) {
  AlertStep step;
  fade_ = fade;
  height_ = windowHeight;
  if (fade_) {
    level_ = 100;
    top_ = std::max<int32_t>(bottomLimit_ - height_, 0);
    step.move = true;
    step.alpha = alphaForLevel(level_);
    step.topmost = true;
  } else {
    level_ = kSlideStep;
  }
  return step;
}

AlertStep AlertMotion::tick() { return fade_ ? fadeTick() : slideTick(); }

void AlertMotion::hold(bool held) {
  if (held_ == held) return;
  held_ = held;
  if (held) {
    // A held window that had started leaving, unless a click dismissed it, gets a tick back and
    // returns.
    if (ticks_ <= 0 && !dismissed_) ticks_ = 1;  // on its way out: back it comes
  } else if (!sticky_ && !dismissed_) {
    // On release, a timed window keeps at least kTicksAfterHold ticks.
    ticks_ = std::max(ticks_, kTicksAfterHold);
  }
}

void AlertMotion::click() {
  if (clickProof_) return;
  ticks_ = 0;
  dismissed_ = true;
}

std::optional<int> AlertMotion::alphaForLevel(int32_t level) {
  // Level 100 gives alpha 0 and level 0 gives 255. Past either end, for example when the outward
  // fade steps beyond 100, it returns no alpha.
  const long alpha = std::lround((100.0 - level) / 100.0 * 255.0);
  if (alpha < 0 || alpha > 255) return std::nullopt;
  return static_cast<int>(alpha);
}

AlertStep AlertMotion::fadeTick() {
  AlertStep step;
  if (ticks_ > 0) {
    if (level_ > 0) {
      level_ -= kFadeStep;
      step.alpha = alphaForLevel(level_);
    } else if (!sticky_ && !held_) {
      --ticks_;
    }
  } else if (level_ <= 100) {
    level_ += kFadeStep;
    step.alpha = alphaForLevel(level_);
  } else {
    step.close = true;
  }
  return step;
}

AlertStep AlertMotion::slideTick() {
  AlertStep step;
  const int64_t finalTop = int64_t{bottomLimit_} - height_;
  if (ticks_ > 0) {
    // The window rises by kSlideStep per tick until it reaches its resting top, or 0 if it is
    // taller than the work area, and is then snapped exactly there.
    if (top_ > 0 && top_ > finalTop) {
      top_ -= level_;
      step.move = true;
    } else {
      if (!atRest_) {
        top_ = static_cast<int32_t>(std::max<int64_t>(finalTop, 0));
        atRest_ = true;
        step.move = true;
        step.topmost = true;
      }
      if (!sticky_ && !held_) --ticks_;
    }
  } else if (top_ <= screenHeight_) {
    if (atRest_) {
      atRest_ = false;
      step.topmost = false;
    }
    top_ += level_;
    step.move = true;
  } else {
    step.close = true;
  }
  return step;
}

}  // namespace zp
