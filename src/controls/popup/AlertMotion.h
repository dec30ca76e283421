#pragma once
// The pop-up's countdown and movement, kept apart from the window so that the
// tick arithmetic can be followed step by step. Places are in twips.
#include <cstdint>
#include <optional>
#include <string>

namespace zp {

// What the window has to do after a step of AlertMotion.
struct AlertStep {
  bool move = false;            // place the window's top at AlertMotion::top()
  std::optional<int> alpha;     // opacity to apply, 0 (invisible) to 255 (opaque)
  std::optional<bool> topmost;  // true: bring to the front; false: no longer in front
  bool close = false;           // the display is over: close the window
};

class AlertMotion {
 public:
  static constexpr int32_t kTicksPerSecond = 100;  // at one tick every 10 ms
  static constexpr int32_t kSlideStep = 50;
  static constexpr int32_t kFadeStep = 2;

  // bottomLimit: the work area's bottom edge; screenHeight: the screen's.
  // The window starts just below the work area (top = bottomLimit).
  AlertMotion(int32_t bottomLimit, int32_t screenHeight);

  // Starts a countdown of displaySeconds. Zero or less makes the display
  // sticky (it stays until clicked or closed); below zero it also ignores
  // clicks; exactly zero puts "(click here to close)" and CR LF before the
  // message. A countdown too long for 32 bits is cut to the longest one.
  // Returns the text to show.
  std::string setCountdown(int32_t displaySeconds, const std::string& message);

  // Chooses fade or slide mode for a window of windowHeight. Fade mode starts
  // invisible at the final place and in front; slide mode keeps the current top.
  AlertStep setMode(bool fade, int32_t windowHeight);

  // One timer tick.
  AlertStep tick();

  // A click on the window: ends the display unless it is click-proof.
  void click();
  // Ends the display from the next tick on, click-proof or not.
  void closeActivate() {
    ticks_ = 0;
    dismissed_ = true;
  }
  // While held (the pointer is over the window) the countdown waits, and a
  // window on its way out comes back, unless it was closed or clicked away;
  // let go, it stays at least
  // kTicksAfterHold more ticks.
  void hold(bool held);
  static constexpr int32_t kTicksAfterHold = 2 * kTicksPerSecond;

  // The opacity for a transparency level in percent (100 invisible, 0 opaque);
  // nothing for levels outside 0..100.
  static std::optional<int> alphaForLevel(int32_t level);

  int32_t ticks() const { return ticks_; }
  bool sticky() const { return sticky_; }
  bool clickProof() const { return clickProof_; }
  bool fade() const { return fade_; }
  int32_t level() const { return level_; }
  int32_t top() const { return top_; }
  int32_t height() const { return height_; }
  bool atRest() const { return atRest_; }
  bool held() const { return held_; }
  int32_t bottomLimit() const { return bottomLimit_; }

 private:
  AlertStep fadeTick();
  AlertStep slideTick();

  int32_t ticks_ = 0;
  bool sticky_ = false;      // only ever set, for the life of the window
  bool clickProof_ = false;  // likewise
  bool fade_ = false;
  int32_t level_ = 0;  // fade: transparency in percent; slide: the slide step
  int32_t bottomLimit_;
  int32_t screenHeight_;
  int32_t top_;
  int32_t height_ = 0;
  bool atRest_ = false;
  bool held_ = false;
  bool dismissed_ = false;  // ended by a click or closeActivate
};

}  // namespace zp
