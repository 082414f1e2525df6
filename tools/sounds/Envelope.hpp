#pragma once
// Attack-decay-sustain-release over a fixed note length; it always reaches zero at the end,
// so a note never spills past its slot (the music loops rely on that to join seamlessly).

namespace tools::sounds {

class Envelope {
 public:
  Envelope(float attack, float decay, float sustain, float release, float length);

  float At(float t) const;
  float Length() const { return length_; }

 private:
  float attack_, decay_, sustain_, release_, length_;
};

}  // namespace tools::sounds
