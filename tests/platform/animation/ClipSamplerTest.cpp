#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/animation/ClipSampler.h"

using namespace Engine;

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Two rotation tracks on the same key times (one search serves both), one of them with signed
// zeros and equal neighbouring keys; a position track on times of its own; a constant track whose
// value holds -0 (which the interpolation between its keys turns into +0); a single key; and
// turns about one axis at a time: through a zero angle, beyond half a turn, and not finite.
AnimationClip Clip() {
    const float nz = -0.f;
    return {.name = "test",
            .tracks = {
                {.limb = "A",
                 .interpolation = Interpolation::Smooth,
                 .keys = {{0, {10, nz, 0}}, {0.25f, {-30, 5, nz}}, {0.5f, {-30, 5, nz}}, {1, {45, 0, 90}}}},
                {.limb = "B", .keys = {{0, {nz, nz, nz}}, {0.25f, {0, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {0, 0, 0}}}},
                {.limb = "A",
                 .channel = LimbChannel::Position,
                 .keys = {{0.1f, {0, 1, 0}}, {0.1f, {0, 2, 0}}, {0.7f, {1, 2, 3}}}},
                {.limb = "C", .keys = {{0, {nz, 15, 0}}, {0.6f, {nz, 15, 0}}}},
                {.limb = "D", .keys = {{0.3f, {7, 8, 9}}}},
                {.limb = "E", .keys = {{0, {nz, -40, 0}}, {0.5f, {0, 40, nz}}, {1, {0, 0, 0}}}},
                {.limb = "F", .interpolation = Interpolation::Smooth, .keys = {{0, {0, 0, -170}}, {1, {nz, 0, 400}}}},
                {.limb = "G", .keys = {{0, {std::numeric_limits<float>::infinity(), 0, 0}}, {1, {0, 0, 0}}}},
            }};
}

// Before the first key, at every key, between keys (at a third and at a half), past the last, and
// a time that is not a number (as a clip of broken length would give).
const std::vector<float> kTimes{-1.f, 0.f,  0.05f, 0.1f, 0.125f, 0.2f, 0.25f, 0.3f,         0.4f,
                                0.5f, 0.6f, 0.65f, 0.7f, 0.8f,   1.f,  2.f,   std::nanf("")};
}  // namespace

TEST(ClipSamplerTest, GivesTheValuesAndTurnsOfSamplingEachTrack) {
    const AnimationClip clip = Clip();
    const ClipSampler sampler(clip);
    std::vector<ClipSampler::Cursor> cursors;
    for (float t : kTimes) {
        sampler.Seek(t, cursors);
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
            const LimbTrack& track = clip.tracks[i];
            const Vector3 expected = track.Sample(t);
            ClipSampler::Moving moving;
            const ClipSampler::Held* held = sampler.ValueOf(i, cursors, moving);
            const Vector3 value = held ? held->value : moving.value;
            EXPECT_TRUE(SameBits(value, expected))
                << "track " << i << " at " << t << ": (" << value.x << ", " << value.y << ", " << value.z
                << ") expected (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
            EXPECT_EQ(sampler.IsRotation(i), track.channel == LimbChannel::Rotation);
            if (sampler.IsRotation(i)) {
                EXPECT_TRUE(SameBits(held ? held->turn : moving.Turn(), Math::Euler(expected)))
                    << "track " << i << " at " << t;
            }
        }
    }
}

TEST(ClipSamplerTest, HeldWhereTheValueCannotMove) {
    const AnimationClip clip = Clip();
    const ClipSampler sampler(clip);
    std::vector<ClipSampler::Cursor> cursors;
    struct Case {
        float time;
        std::size_t track;
        bool held;
    };
    for (Case c : {Case{-1, 0, true},
                   {0, 0, true},
                   {0.1f, 0, false},
                   {0.3f, 0, true},
                   {0.5f, 0, false},
                   {2, 0, true},
                   {0.1f, 1, false},
                   {0.05f, 1, false},
                   {0.3f, 1, false},
                   {0.1f, 2, true},
                   {0.4f, 2, false},
                   {-1, 3, true},
                   {0.3f, 3, true},
                   {0.6f, 3, true},
                   {0.3f, 4, true}}) {
        sampler.Seek(c.time, cursors);
        ClipSampler::Moving moving;
        EXPECT_EQ(sampler.ValueOf(c.track, cursors, moving) != nullptr, c.held)
            << "track " << c.track << " at " << c.time;
    }
}

TEST(ClipSamplerTest, TrackWithoutKeysReadsAsZero) {
    const AnimationClip clip{.tracks = {{.limb = "A"}}};
    const ClipSampler sampler(clip);
    std::vector<ClipSampler::Cursor> cursors;
    for (float t : {-1.f, 0.f, 3.f}) {
        sampler.Seek(t, cursors);
        ClipSampler::Moving moving;
        const ClipSampler::Held* held = sampler.ValueOf(0, cursors, moving);
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(SameBits(held->value, clip.tracks[0].Sample(t)));
    }
}

// Whole samples asked for in any order, the same time again, times that differ only in their
// bits (signed zeros) and times that are not numbers: each is what sampling each track gives.
TEST(ClipSamplerTest, WholeSamplesAreThoseOfEachTrackWhateverWasAskedBefore) {
    const AnimationClip clip = Clip();
    const ClipSampler sampler(clip);
    std::vector<float> times = kTimes;
    for (auto it = kTimes.rbegin(); it != kTimes.rend(); ++it) times.insert(times.end(), {*it, *it});
    times.insert(times.end(), {0.f, -0.f, -0.f, 0.f, 0.3f, std::nanf(""), 0.3f, std::nanf("1")});
    for (float t : times) {
        const std::vector<ClipSampler::TrackValue>& sample = sampler.Sample(t);
        ASSERT_EQ(sample.size(), clip.tracks.size());
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
            const Vector3 expected = clip.tracks[i].Sample(t);
            EXPECT_TRUE(SameBits(sample[i].value, expected)) << "track " << i << " at " << t;
            if (sampler.IsRotation(i)) {
                EXPECT_TRUE(SameBits(sample[i].turn, Math::Euler(expected))) << "track " << i << " at " << t;
            }
        }
    }
    // Held values say so, as ValueOf does.
    std::vector<ClipSampler::Cursor> cursors;
    for (float t : kTimes) {
        sampler.Seek(t, cursors);
        const std::vector<ClipSampler::TrackValue>& sample = sampler.Sample(t);
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
            ClipSampler::Moving moving;
            EXPECT_EQ(sample[i].held, sampler.ValueOf(i, cursors, moving) != nullptr) << "track " << i << " at " << t;
        }
    }
}
