#include "content/chunks/ChunkElementBuilder.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/MeshPart.h"
#include "content/chunks/ChunkDefinitions.h"
#include "content/chunks/ChunkMaterials.h"
#include "content/chunks/ExpiringEffect.h"
#include "game/track/Coin.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/DeathOnTrigger.h"
#include "game/track/FadeingBox.h"
#include "game/track/FallingRocks.h"
#include "game/track/FinishArch.h"
#include "game/track/HammerObstacle.h"
#include "game/track/JumpBonus.h"
#include "game/track/MovingObstacle.h"
#include "game/track/Rope.h"
#include "game/track/RotatingObstacle.h"
#include "game/track/SpeedBonus.h"
#include "game/track/SpikesObstacle.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationArea.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"

namespace Tarvex::Content {
namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

constexpr float kTop = ChunkDefinitions::kGroundTop;
constexpr float kInner = ChunkDefinitions::kInnerHalfWidth;

// How far beyond their own radius bots keep clear of a killing obstacle's reach.
constexpr float kAvoidMargin = 0.25f;

// Spikes: how far they stand out when raised, and where they rest when sunk into the floor slab.
constexpr float kSpikeHeight = 0.45f;
constexpr float kSpikesSunk = -0.48f;
constexpr float kSpikesRaised = 0.02f;

GameObject* Node(std::string name, Transform& parent, Vector3 localPosition) {
    GameObject* g = GameObject::Create(std::move(name), parent);
    g->GetTransform().SetLocalPosition(localPosition);
    return g;
}

Engine::BoxCollider* Box(GameObject& g, Vector3 center, Vector3 size, bool trigger) {
    return g.AddComponent<Engine::BoxCollider>(
        Engine::BoxCollider::Settings{.center = center, .size = size, .isTrigger = trigger});
}

/// A point on the floor of the chunk at (x, z).
Vector3 OnFloor(float x, float z) { return {x, kTop, z}; }

void BuildCoin(Vector3 position, Transform& root) {
    GameObject* coin = Node("Coin", root, position);
    coin->AddComponent<Engine::SphereCollider>(Engine::SphereCollider::Settings{.radius = 0.5f, .isTrigger = true});
    coin->AddComponent<Coin>(Coin::Settings{.rotationSpeed = 180});
    // The disc stands upright; the coin spins it about the vertical axis.
    MeshPart("Disc", coin->GetTransform(), Engine::Mesh::Cylinder(0.32f, 0.08f), Vector3(0), ChunkMaterials::kCoin)
        ->GetTransform()
        .SetLocalEulerAngles({90, 0, 0});
}

void Build(const CoinLine& line, Transform& root) {
    for (int i = 0; i < line.count; ++i) {
        const float t = line.count > 1 ? static_cast<float>(i) / static_cast<float>(line.count - 1) : 0.f;
        BuildCoin(line.from + (line.to - line.from) * t, root);
    }
}

void Build(const JumpPad& pad, Transform& root) {
    constexpr float kSide = 1.8f;
    GameObject* g = Node("JumpPad", root, OnFloor(pad.x, pad.z));
    Transform& t = g->GetTransform();
    Box(*g, {0, 0.5f, 0}, {kSide, 1, kSide}, true);
    MeshPart("Base", t, Engine::Mesh::Box({kSide, 0.06f, kSide}), {0, 0.03f, 0}, ChunkMaterials::kTrim);
    // The spring's mesh is two units tall from its foot, so that growing its y scale by `climb`
    // lifts its top by 2 x climb, as far as the platform rises.
    GameObject* spring = Node("Spring", t, {0, 0.06f, 0});
    spring->GetTransform().SetLocalScale({1, 0.05f, 1});
    MeshPart("Coil", spring->GetTransform(), Engine::Mesh::Box({0.6f, 2, 0.6f}), {0, 1, 0}, ChunkMaterials::kTrim);
    GameObject* platform = MeshPart("Platform", t, Engine::Mesh::Box({kSide - 0.2f, 0.08f, kSide - 0.2f}), {0, 0.2f, 0},
                                    ChunkMaterials::kBonus);
    g->AddComponent<JumpBonus>(JumpBonus::Settings{.platform = &platform->GetTransform(),
                                                   .spring = &spring->GetTransform(),
                                                   .force = 7,
                                                   .tossingTime = 0.3f,
                                                   .readyTime = 0.6f,
                                                   .climb = 0.25f});
}

void Build(const SpeedZone& zone, Transform& root) {
    const bool slows = zone.additionalSpeed < 0;
    GameObject* g = Node(slows ? "SlowZone" : "SpeedZone", root, OnFloor(zone.x, zone.z));
    MeshPart("Surface", g->GetTransform(), Engine::Mesh::Box({zone.size.x, 0.02f, zone.size.y}), {0, 0.01f, 0},
             slows ? ChunkMaterials::kRetardingObstacle : ChunkMaterials::kBonus);
    // A slowing patch holds on the ground only: a runner above it, on a box or in a jump, is not slowed.
    const float height = slows ? 0.1f : 2.f;
    Box(*g, {0, height / 2, 0}, {zone.size.x, height, zone.size.y}, true);
    g->AddComponent<SpeedBonus>(
        SpeedBonus::Settings{.additionalSpeed = zone.additionalSpeed, .triggerStay = slows, .triggerEnter = !slows});
    // Bots go round a slowing patch where the way round takes less time than crossing it: slowed
    // by 4, a runner at the bots' pace (about 8.5) takes about twice as long over it.
    if (slows)
        g->AddComponent<Engine::NavigationArea>(Engine::NavigationArea::Settings{
            .size = {zone.size.x, 0.5f, zone.size.y}, .cost = 1 - zone.additionalSpeed / 4});
}

void Build(const FadeingPath& path, Transform& root) {
    constexpr float kHeight = 0.12f, kGap = 0.15f;
    const float step = (path.toZ - path.fromZ) / static_cast<float>(path.count);
    for (int i = 0; i < path.count; ++i) {
        const Vector3 size{1.8f, kHeight, step - kGap};
        GameObject* box =
            MeshPart("FadeingBox", root, Engine::Mesh::Box(size),
                     OnFloor(path.x, path.fromZ + step * (static_cast<float>(i) + 0.5f)) + Vector3(0, kHeight / 2, 0),
                     ChunkMaterials::kStaticObstacle);
        // Walked on, so it is ground; low enough that the floor around it stays walkable once it is gone.
        box->SetLayer(Engine::Layers::kGround);
        Box(*box, Vector3(0), size, false);
        box->AddComponent<FadeingBox>();
    }
}

void Build(const RotatingBar& bar, Transform& root) {
    constexpr float kPostHeight = 1.0f, kBarHeight = 0.5f;
    GameObject* post = MeshPart("BarPost", root, Engine::Mesh::Box({0.6f, kPostHeight, 0.6f}),
                                OnFloor(bar.x, bar.z) + Vector3(0, kPostHeight / 2, 0), ChunkMaterials::kTrim);
    // The post never moves: it is part of the bake, and bots path around it.
    post->SetLayer(Engine::Layers::kGround);
    Box(*post, Vector3(0), {0.6f, kPostHeight, 0.6f}, false);
    const Vector3 size{bar.length, 0.3f, 0.3f};
    GameObject* g = MeshPart("RotatingBar", root, Engine::Mesh::Box(size),
                             OnFloor(bar.x, bar.z) + Vector3(0, kBarHeight, 0), ChunkMaterials::kStaticObstacle);
    Box(*g, Vector3(0), size, false);
    g->AddComponent<RotatingObstacle>(
        RotatingObstacle::Settings{.rotationDuration = bar.halfTurnSeconds, .reverseRotation = bar.reverse});
}

void Build(const Hammer& hammer, Transform& root) {
    constexpr float kLength = 4.2f, kHeadSize = 0.9f, kRailX = 4.95f;
    GameObject* g = Node("Hammer", root, OnFloor(hammer.side * kRailX, hammer.z));
    // Standing up at the rail; yawed so that its swing about x tips it inwards across the track.
    GameObject* pivot = Node("Pivot", g->GetTransform(), {0, kHeadSize / 2 + 0.05f, 0});
    pivot->GetTransform().SetLocalEulerAngles({0, hammer.side < 0 ? 90.f : -90.f, 0});
    Transform& p = pivot->GetTransform();
    MeshPart("Handle", p, Engine::Mesh::Box({0.25f, kLength - kHeadSize, 0.25f}), {0, (kLength - kHeadSize) / 2, 0},
             ChunkMaterials::kTrim);
    MeshPart("Head", p, Engine::Mesh::Box({1.2f, kHeadSize, kHeadSize}), {0, kLength - kHeadSize / 2, 0},
             ChunkMaterials::kKillingObstacle);
    // One killing collider along the whole hammer: being under the handle at the slam is no safer.
    GameObject* hit = Node("Strike", p, Vector3(0));
    Box(*hit, {0, kLength / 2, 0}, {1.2f, kLength, kHeadSize}, false);
    auto* death = hit->AddComponent<DeathOnCollision>();
    // Bots keep off the strip of floor the hammer slams onto; the other half of the track is the way round.
    g->AddComponent<Engine::NavigationObstacle>(
        Engine::NavigationObstacle::Settings{.center = {-hammer.side * kLength / 2, 0.5f, 0},
                                             .size = {kLength + 2 * kAvoidMargin, 1, 1.2f + 2 * kAvoidMargin}});
    GameObject* impact = Node("ImpactPoint", p, {0, kLength - kHeadSize / 2, 0});
    auto* effect = Engine::Resources::Load<GameObject>(ChunkElementBuilder::kHammerImpact);
    g->AddComponent<HammerObstacle>(
        HammerObstacle::Settings{.rotatingTransform = &p,
                                 .startDelay = hammer.startDelay,
                                 .rotationAngle = 90,
                                 .duration = hammer.swingSeconds,
                                 .particleTemplate = effect ? effect->GetComponent<Engine::ParticleSystem>() : nullptr,
                                 .particlePoint = &impact->GetTransform(),
                                 .deathOnCollision = death});
}

void Build(const Mover& mover, Transform& root) {
    GameObject* g = MeshPart("MovingObstacle", root, Engine::Mesh::Box(mover.size),
                             OnFloor(mover.center.x, mover.center.z) + Vector3(0, mover.center.y + mover.size.y / 2, 0),
                             ChunkMaterials::kKillingObstacle);
    Box(*g, Vector3(0), mover.size, false);
    g->AddComponent<DeathOnCollision>();

    g->AddComponent<MovingObstacle>(MovingObstacle::Settings{
        .moveDuration = mover.seconds, .direction = mover.direction, .moveDistance = mover.distance});
}

void Build(const Spikes& spikes, Transform& root) {
    GameObject* g = Node("Spikes", root, OnFloor(spikes.x, spikes.z));
    Transform& t = g->GetTransform();
    auto* avoid = g->AddComponent<Engine::NavigationObstacle>(Engine::NavigationObstacle::Settings{
        .center = {0, kSpikeHeight / 2, 0}, .size = {spikes.size.x, 1, spikes.size.y}});
    avoid->SetEnabled(false);
    // Half way up they already stand out of the floor: from there on bots keep clear.
    GameObject* mark = Node("MaxHeightPoint", t, {0, (kSpikesSunk + kSpikesRaised) / 2, 0});
    GameObject* bed = Node("Bed", t, {0, kSpikesSunk, 0});
    Box(*bed, {0, kSpikeHeight / 2, 0}, {spikes.size.x, kSpikeHeight, spikes.size.y}, true);
    bed->AddComponent<DeathOnTrigger>();
    constexpr float kSpike = 0.5f;
    const int across = static_cast<int>(std::round(spikes.size.x / kSpike));
    const int along = static_cast<int>(std::round(spikes.size.y / kSpike));
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j)
            MeshPart("Spike", bed->GetTransform(), Engine::Mesh::Pyramid({kSpike * 0.8f, kSpikeHeight, kSpike * 0.8f}),
                     {(static_cast<float>(i) + 0.5f) * kSpike - spikes.size.x / 2, kSpikeHeight / 2,
                      (static_cast<float>(j) + 0.5f) * kSpike - spikes.size.y / 2},
                     ChunkMaterials::kKillingObstacle);
    g->AddComponent<Engine::Animator>(
        Engine::Resources::Load<Engine::AnimatorController>(ChunkElementBuilder::kSpikesController));
    g->AddComponent<SpikesObstacle>(SpikesObstacle::Settings{
        .navigationObstacle = avoid, .maxHeightPoint = &mark->GetTransform(), .spikePoint = &bed->GetTransform()});
}

void Build(const FallingRocksTrap& trap, Transform& root) {
    constexpr float kRock = 1.1f;
    const Vector3 plateSize{2 * kInner, 0.04f, 1.2f};
    GameObject* plate =
        MeshPart("RockPlate", root, Engine::Mesh::Box(plateSize),
                 OnFloor(0, trap.plateZ) + Vector3(0, plateSize.y / 2, 0), ChunkMaterials::kRetardingObstacle);
    plate->SetLayer(Engine::Layers::kGround);
    Box(*plate, Vector3(0), plateSize, false);
    FallingRocks::Settings s;
    for (float x : trap.rockXs) {
        GameObject* rock =
            MeshPart("Rock", root, Engine::Mesh::Sphere(kRock / 2, 10, 8),
                     OnFloor(x, trap.rockZ) + Vector3(0, trap.height, 0), ChunkMaterials::kKillingObstacle);
        // The lava does not take a rock for the ground under it.
        rock->SetTag("Rock");
        rock->AddComponent<Engine::SphereCollider>(Engine::SphereCollider::Settings{.radius = kRock / 2});
        s.rocksRigedbodies.emplace_back(
            rock->AddComponent<Engine::Rigidbody>(Engine::Rigidbody::Settings{.mass = 50, .isKinematic = true}));
        rock->AddComponent<DeathOnCollision>();
        // Held high it cuts nothing out of the floor; once down, bots path around it.
        rock->AddComponent<Engine::NavigationObstacle>(Engine::NavigationObstacle::Settings{.size = Vector3(kRock)});
    }
    plate->AddComponent<FallingRocks>(std::move(s));
}

void Build(const RopeSwing& rope, Transform& root) {
    constexpr float kRopeLength = 2.5f;
    const float beamHeight = rope.gripHeight + 0.5f;
    for (float side : {-1.f, 1.f})
        MeshPart("RopePost", root, Engine::Mesh::Box({0.3f, beamHeight, 0.3f}),
                 OnFloor(side * (kInner + 0.15f), rope.z) + Vector3(0, beamHeight / 2, 0), ChunkMaterials::kTrim);
    MeshPart("RopeBeam", root, Engine::Mesh::Box({2 * kInner + 0.6f, 0.25f, 0.3f}),
             OnFloor(0, rope.z) + Vector3(0, beamHeight, 0), ChunkMaterials::kTrim);
    // The rope turns about its top, where it hangs from the beam.
    GameObject* g = Node("Rope", root, OnFloor(0, rope.z) + Vector3(0, beamHeight, 0));
    Transform& t = g->GetTransform();
    MeshPart("Line", t, Engine::Mesh::Box({0.08f, kRopeLength, 0.08f}), {0, -kRopeLength / 2, 0},
             ChunkMaterials::kTrim);
    GameObject* grip =
        MeshPart("Grip", t, Engine::Mesh::Box({0.5f, 0.12f, 0.12f}), {0, -0.5f, 0}, ChunkMaterials::kBonus);
    grip->GetTransform().SetLocalPosition({0, rope.gripHeight - beamHeight, 0});
    // Grabbed from anywhere across the track, by a runner on the floor under the beam.
    Box(*g, {0, -beamHeight + 1, 0}, {2 * kInner, 2, 1}, true);
    g->AddComponent<Rope>(Rope::Settings{.point = &grip->GetTransform(), .time = rope.seconds});
}

// The finish banner hangs under the arch's beam, facing the runners: a checkered row above and
// below a white plate that carries FINISH in block letters, 5 cells high and 3 wide.
constexpr float kBannerY = 3.45f;  // centre above the floor: the top meets the beam, runners pass below
constexpr float kChecker = 0.4f;
constexpr float kLetterCell = 0.2f;
constexpr const char* kFinishGlyphs[] = {
    // F      I      N      I      S      H, rows top to bottom
    "###.###.#.#.###.###.#.#",  //
    "#....#..###..#..#...#.#",  //
    "##...#..###..#..###.###",  //
    "#....#..###..#....#.#.#",  //
    "#...###.#.#.###.###.#.#",  //
};

/// One box of the banner, `size` big, at `at` local to the banner (-z faces the runners).
void BannerBox(Transform& banner, Vector3 at, Vector3 size, const char* material) {
    static const std::shared_ptr<Engine::Mesh> box = std::make_shared<Engine::Mesh>(Engine::Mesh::Box());
    GameObject* part = MeshPart("Cell", banner, box, at, Engine::Resources::Load<Engine::Material>(material));
    part->GetTransform().SetLocalScale(size);
}

void BuildBanner(Transform& line) {
    Transform& banner = Node("Banner", line, {0, kBannerY, 0})->GetTransform();
    const float width = 2 * kInner;
    const int squares = static_cast<int>(width / kChecker);
    const float left = -static_cast<float>(squares) * kChecker / 2 + kChecker / 2;
    BannerBox(banner, {0, 0, 0}, {width, 5 * kLetterCell + 2 * kChecker + 0.3f, 0.1f}, ChunkMaterials::kFinishLight);
    for (int row : {0, 1}) {
        const float y = (row == 0 ? 1.f : -1.f) * (2.5f * kLetterCell + 0.15f + kChecker / 2);
        for (int i = 0; i < squares; ++i)
            if ((i + row) % 2 == 0)
                BannerBox(banner, {left + static_cast<float>(i) * kChecker, y, -0.06f}, {kChecker, kChecker, 0.04f},
                          ChunkMaterials::kFinishDark);
    }
    const float columns = static_cast<float>(std::char_traits<char>::length(kFinishGlyphs[0]));
    for (int r = 0; r < 5; ++r) {
        const char* cells = kFinishGlyphs[r];
        for (int c = 0; cells[c]; ++c) {
            if (cells[c] != '#') continue;
            const Vector3 at{(static_cast<float>(c) - (columns - 1) / 2) * kLetterCell,
                             (2 - static_cast<float>(r)) * kLetterCell, -0.06f};
            BannerBox(banner, at, {kLetterCell, kLetterCell, 0.04f}, ChunkMaterials::kFinishDark);
        }
    }
}

void Build(const FinishLine& line, Transform& root) {
    GameObject* g = Node("FinishLine", root, OnFloor(0, line.z));
    Transform& t = g->GetTransform();
    BuildBanner(t);
    Box(*g, {0, 1.5f, 0}, {2 * kInner, 3, 0.6f}, true);
    FinishArch::Settings s;
    for (float side : {-1.f, 1.f}) {
        GameObject* confetti = Node("Confetti", t, {side * (kInner - 0.5f), 4.5f, 0});
        auto* effect = confetti->AddComponent<Engine::ParticleSystem>();
        effect->settings = {.duration = 1,
                            .loop = false,
                            .playOnAwake = false,
                            .burstCount = 60,
                            .startLifetime = 1.6f,
                            .startSpeed = 6,
                            .spreadAngle = 40,
                            .startSize = 0.25f,
                            .endSize = 0.15f,
                            .startColor = {1, 0.85f, 0.2f, 1},
                            .endColor = {0.95f, 0.3f, 0.6f, 0},
                            .gravity = 6};
        s.particles.emplace_back(effect);
    }
    g->AddComponent<FinishArch>(std::move(s));
}

Engine::AnimatorController::Definition SpikesCycle() {
    using Engine::Keyframe;
    Engine::LimbTrack bed{.limb = "Bed",
                          .channel = Engine::LimbChannel::Position,
                          .keys = {Keyframe{0, {0, kSpikesSunk, 0}}, Keyframe{1.2f, {0, kSpikesSunk, 0}},
                                   Keyframe{1.4f, {0, kSpikesRaised, 0}}, Keyframe{2.4f, {0, kSpikesRaised, 0}},
                                   Keyframe{2.8f, {0, kSpikesSunk, 0}}}};
    return {.states = {{.name = "Cycle", .clip = {.name = "SpikesCycle", .loop = true, .tracks = {bed}}}}};
}

GameObject* HammerImpact() {
    GameObject* g = GameObject::CreateTemplate("HammerImpact");
    g->AddComponent<Engine::ParticleSystem>()->settings = {.duration = 0.5f,
                                                           .loop = false,
                                                           .playOnAwake = true,
                                                           .burstCount = 24,
                                                           .startLifetime = 0.6f,
                                                           .startSpeed = 4,
                                                           .spreadAngle = 70,
                                                           .startSize = 0.35f,
                                                           .endSize = 0.05f,
                                                           .startColor = {0.85f, 0.8f, 0.7f, 1},
                                                           .endColor = {0.85f, 0.8f, 0.7f, 0},
                                                           .gravity = 5};
    g->AddComponent<ExpiringEffect>(ExpiringEffect::Settings{.lifetime = 1});
    return g;
}

}  // namespace

void ChunkElementBuilder::RegisterAssets() {
    Engine::Resources::RegisterAsset(kSpikesController, [] {
        return std::make_unique<Engine::AnimatorController>(kSpikesController, SpikesCycle());
    });
    Engine::Resources::RegisterTemplate(kHammerImpact, HammerImpact);
}

void ChunkElementBuilder::Build(const ChunkElement& element, Transform& root) {
    std::visit([&root](const auto& e) { Content::Build(e, root); }, element);
}

}  // namespace Tarvex::Content
