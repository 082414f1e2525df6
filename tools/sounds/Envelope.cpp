/*
 * Computes a note's gain at a time t as attack, decay and sustain, with the release laid over
 * whichever stage it meets.
 */
#include "tools/sounds/Envelope.hpp"

#include <algorithm>

namespace tools::sounds {

// The small minimums keep the divisions in At away from zero.
Envelope::Envelope(float attack, float decay, float sustain, float release, float length)
    : attack_(std::max(attack, 0.0005f)),
      decay_(std::max(decay, 0.0005f)),
      sustain_(std::clamp(sustain, 0.0f, 1.0f)),
      release_(std::max(release, 0.0005f)),
      length_(std::max(length, 0.001f)) {
  // Short notes squeeze attack and release so both fit.
  if (attack_ + release_ > length_) {
    // Attack 0.2 and release 0.3 in a 0.25 s note scale by 0.5 to 0.1 and 0.15, together the full
    // length.
    const float scale = length_ / (attack_ + release_);
    attack_ *= scale;
    release_ *= scale;
  }
}

float Envelope::At(float t) const {
  if (t <= 0.0f || t >= length_) return 0.0f;
  float level;
  if (t < attack_) {
    level = t / attack_;
  } else if (t < attack_ + decay_) {
    level = 1.0f - (1.0f - sustain_) * (t - attack_) / decay_;
  } else {
    level = sustain_;
  }
  const float releaseStart = length_ - release_;
  if (t > releaseStart) {
    // The level reached at the release point falls linearly to zero.
    const float atRelease = releaseStart < attack_ ? releaseStart / attack_
                            : releaseStart < attack_ + decay_
                                ? 1.0f - (1.0f - sustain_) * (releaseStart - attack_) / decay_
                                : sustain_;
    // A decay still running keeps lowering the level under the ramp.
    level = std::min(level, atRelease) * (length_ - t) / release_;
  }
  return level;
}

}  // namespace tools::sounds
