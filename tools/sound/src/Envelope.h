#pragma once

namespace rls {

// Attack, decay, sustain, release. The gate is how long the note is held; release starts
// from wherever the level stands when the gate closes, so short gates never jump.
class Envelope {
public:
    Envelope() = default;
    Envelope(double attack, double decay, double sustain, double release);

    double At(double t, double gate) const;
    double Length(double gate) const { return gate + release_; }
    double attack() const { return attack_; }
    double decay() const { return decay_; }
    double release() const { return release_; }

private:
    double HeldAt(double t) const;

    double attack_ = 0.002;
    double decay_ = 0.1;
    double sustain_ = 0.0;
    double release_ = 0.05;
};

} // namespace rls
