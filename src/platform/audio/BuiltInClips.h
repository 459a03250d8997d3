#pragma once
// The game's sounds, synthesised instead of read from asset files, and found by name. Each clip is
// handed out as a shared resource ("Audio/<name>"); its samples are synthesised when first read,
// once per process, so a run nobody hears (headless) never builds them.
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Engine {

class BuiltInClips {
public:
    BuiltInClips() = delete;

    static constexpr std::string_view kCoin = "Coin";
    static constexpr std::string_view kPunch = "Punch";
    static constexpr std::string_view kJump = "Jump";
    static constexpr std::string_view kKnockdown = "Knockdown";
    static constexpr std::string_view kDeath = "Death";
    static constexpr std::string_view kSpeedUp = "SpeedUp";
    static constexpr std::string_view kSlowDown = "SlowDown";
    static constexpr std::string_view kRope = "Rope";
    static constexpr std::string_view kFinish = "Finish";
    static constexpr std::string_view kWin = "Win";
    static constexpr std::string_view kLose = "Lose";
    static constexpr std::string_view kClick = "Click";
    static constexpr std::string_view kStart = "Start";
    /// Loops seamlessly; 8 s.
    static constexpr std::string_view kMusic = "Music";

    static std::span<const std::string_view> Names();
    /// The clip of that name, or null.
    static AudioClip* Find(std::string_view name);
    /// Loads every clip now (start-up); their samples still wait for the first read.
    static void LoadAll();
};

}  // namespace Engine
