/*
 * Checks that the obstacles, bonuses and other elements in the track chunks are wired, drawn and
 * layered as the game needs. The first test copies each template into the scene, walks every
 * component's references and then steps the copy so that its elements start. The second counts
 * elements on the loaded templates themselves, without copying them. The last runs one chunk long
 * enough to see a hammer's impact effect appear and vanish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChunkFixture.h"
#include "content/chunks/ChunkElementBuilder.h"
#include "content/chunks/ChunkMaterials.h"
#include "game/track/Coin.h"
#include "game/track/DeathOnCollision.h"
#include "game/track/DeathOnContact.h"
#include "game/track/DeathOnTrigger.h"
#include "game/track/FadeingBox.h"
#include "game/track/FallingRocks.h"
#include "game/track/FinishArch.h"
#include "game/track/HammerObstacle.h"
#include "game/track/JumpBonus.h"
#include "game/track/MovingObstacle.h"
#include "game/track/Rope.h"
#include "game/track/SpeedBonus.h"
#include "game/track/SpikesObstacle.h"
#include "content/chunks/ExpiringEffect.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex::Content::Testing {
namespace {

using Engine::GameObject;
using Engine::Material;

/// Records where every reference of a component points.
class RefRecorder final : public Engine::RefVisitor {
public:
    // Handing back the same target leaves the visited component unchanged, so the walk only reads.
    Engine::Object* Remap(Engine::Object* target) override {
        targets.push_back(target);
        return target;
    }
    std::vector<Engine::Object*> targets;
};

// A null reference fails every cast and comes out as nullptr, just as an asset does, so callers
// skip both with one test.
const GameObject* ObjectOf(const Engine::Object* o) {
    if (const auto* g = dynamic_cast<const GameObject*>(o)) return g;
    if (const auto* c = dynamic_cast<const Engine::Component*>(o)) return &c->GetGameObject();
    if (const auto* t = dynamic_cast<const Engine::Transform*>(o)) return &t->GetGameObject();
    return nullptr;  // an asset
}

template <class T>
std::size_t Count(const ChunkArea& chunk) {
    return chunk.GetGameObject().GetComponentsInChildren<T>().size();
}

/// Whether the part (or, for a bare collider, its siblings) is drawn in `material`.
bool DrawnIn(const GameObject& part, const Material* material) {
    // Siblings are consulted only when the part has no renderer of its own or below it. One match
    // is enough, and materials are compared by address, so an equal-looking copy does not count.
    auto renderers = part.GetComponentsInChildren<Engine::MeshRenderer>();
    if (renderers.empty() && part.GetTransform().Parent())
        renderers = part.GetTransform().Parent()->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>();
    for (const auto* r : renderers)
        if (r->SharedMaterial() == material) return true;
    return false;
}

class ChunkElementsTest : public ChunkFixture {};

TEST_F(ChunkElementsTest, EveryChunksElementsAreWiredInsideTheCopy) {
    const GameObject* impact = Engine::Resources::Load<GameObject>(ChunkElementBuilder::kHammerImpact);
    // The loop below excuses references by comparing them with this pointer, so the template has
    // to be loaded before any chunk is walked.
    ASSERT_NE(impact, nullptr);
    const Material* killing = Engine::Resources::Load<Material>(ChunkMaterials::kKillingObstacle);
    const Material* retarding = Engine::Resources::Load<Material>(ChunkMaterials::kRetardingObstacle);
    for (const std::string& name : ChunkLibrary::TemplateNames()) {
        SCOPED_TRACE(name);
        ChunkArea& chunk = Copy(name);
        const GameObject& root = chunk.GetGameObject();
        // References stay inside the copy; the one exception is the hammers' impact template.
        for (Engine::Component* c : root.GetComponentsInChildren<Engine::Component>()) {
            // A new recorder for each component keeps its targets apart, so a failure names the
            // component that holds the stray reference.
            RefRecorder refs;
            c->VisitRefs(refs);
            for (const Engine::Object* target : refs.targets) {
                const GameObject* g = ObjectOf(target);
                if (!g || g == impact) continue;
                // The copy was made without a parent and is therefore a root itself. Anything
                // whose topmost transform differs belongs to the template or to some other object.
                EXPECT_EQ(&g->GetTransform().Root(), &root.GetTransform()) << c->Name() << " points out of its chunk";
            }
        }
        // A fatal check inside a lambda leaves only the lambda, so after a missing collider the
        // loops go on to the next component. It also requires the lambda to return void.
        const auto expectCollider = [](const Engine::Component* c, bool trigger) {
            const auto* collider = c->GetGameObject().GetComponent<Engine::Collider>();
            ASSERT_NE(collider, nullptr) << c->Name();
            EXPECT_EQ(collider->IsTrigger(), trigger) << c->Name();
        };
        for (const auto* c : root.GetComponentsInChildren<Coin>()) expectCollider(c, true);
        for (const auto* c : root.GetComponentsInChildren<JumpBonus>()) expectCollider(c, true);
        for (const auto* c : root.GetComponentsInChildren<Rope>()) expectCollider(c, true);
        for (const auto* c : root.GetComponentsInChildren<FinishArch>()) expectCollider(c, true);
        for (const auto* c : root.GetComponentsInChildren<FadeingBox>()) expectCollider(c, false);
        for (const auto* c : root.GetComponentsInChildren<FallingRocks>()) {
            expectCollider(c, false);
            // Without this, an empty list would skip the loop below and pass with no rock checked.
            ASSERT_FALSE(c->settings.rocksRigedbodies.empty());
            for (const auto& rock : c->settings.rocksRigedbodies) {
                EXPECT_TRUE(rock->IsKinematic()) << "held until released";
                EXPECT_EQ(rock->GetGameObject().Tag(), "Rock");
                EXPECT_NE(rock->GetGameObject().GetComponent<DeathOnCollision>(), nullptr);
            }
        }
        for (const auto* c : root.GetComponentsInChildren<SpeedBonus>()) {
            expectCollider(c, true);
            // Only zones that slow the runner are tied to a material: one with -3 must be drawn in
            // the retarding one, while one with +3 may use any.
            if (c->settings.additionalSpeed < 0) {
                EXPECT_TRUE(DrawnIn(c->GetGameObject(), retarding));
            }
        }
        for (const auto* c : root.GetComponentsInChildren<DeathOnTrigger>()) {
            expectCollider(c, true);
            EXPECT_TRUE(DrawnIn(c->GetGameObject(), killing));
        }
        // The rocks checked above carry this component as well, so they too need a solid collider
        // and the killing material.
        for (const auto* c : root.GetComponentsInChildren<DeathOnCollision>()) {
            expectCollider(c, false);
            EXPECT_TRUE(DrawnIn(c->GetGameObject(), killing));
        }
        // Nothing moving or vanishing is baked into the navigation data.
        for (const auto* c : root.GetComponentsInChildren<DeathOnContact>())
            EXPECT_NE(c->GetGameObject().Layer(), Engine::Layers::kGround) << c->Name();
        for (const auto* c : root.GetComponentsInChildren<MovingObstacle>())
            EXPECT_NE(c->GetGameObject().Layer(), Engine::Layers::kGround) << c->Name();

        // Every element finds its parts when it starts.
        Step(3);
        EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty()) << LinesOf(Engine::LogType::Error).front();
        // Destroyed at once, so the next chunk's steps and checks run without this copy in the
        // scene.
        GameObject::DestroyImmediate(&chunk.GetGameObject());
    }
}

TEST_F(ChunkElementsTest, ChunksCarryTheElementsOfTheirKind) {
    // These are the shared templates, not copies, so they may be read here but must not be changed
    // or destroyed.
    for (ChunkArea* chunk : ChunkLibrary::LoadAll(ChunkLibrary::RegularNames())) {
        SCOPED_TRACE(chunk->TypeAsString());
        EXPECT_GE(Count<Coin>(*chunk), 3u);
        const std::size_t dangers = Count<DeathOnContact>(*chunk);
        if (chunk->Difficulty() == 0) {
            EXPECT_EQ(dangers, 0u) << "the first band only slows and pushes";
        } else {
            EXPECT_GE(dangers, 1u);
        }
    }
    for (ChunkArea* chunk : ChunkLibrary::LoadAll(ChunkLibrary::BonusNames())) {
        SCOPED_TRACE(chunk->TypeAsString());
        EXPECT_GE(Count<Coin>(*chunk), 10u);
        EXPECT_GE(Count<SpeedBonus>(*chunk), 1u);
        // The counts are unsigned and cannot cancel out, so a sum of zero means that each of the
        // three is zero.
        EXPECT_EQ(Count<DeathOnContact>(*chunk) + Count<HammerObstacle>(*chunk) + Count<SpikesObstacle>(*chunk), 0u);
        for (const auto* zone : chunk->GetGameObject().GetComponentsInChildren<SpeedBonus>())
            EXPECT_GT(zone->settings.additionalSpeed, 0) << "nothing slows on a bonus level";
    }
    EXPECT_EQ(Count<FinishArch>(*ChunkLibrary::Load(ChunkLibrary::kFinish)), 1u);
}

TEST_F(ChunkElementsTest, AHammersImpactEffectsClearAwayAfterEachSlam) {
    // The returned reference is not needed, but the copy has to stay in the scene because its
    // hammer runs while time is stepped.
    Copy("Chunks/Slalom");
    const auto impacts = [] {
        // Only root objects of the active scene are looked at, so an impact placed beneath the
        // chunk would not be counted. Both components are required, which keeps other particle
        // systems out.
        int n = 0;
        for (const GameObject* g : Engine::SceneLoader::Active().RootObjects())
            if (g->GetComponent<ExpiringEffect>() && g->GetComponent<Engine::ParticleSystem>()) ++n;
        return n;
    };
    // Its first slam lands 0.5 + 0.7 s in, the next 1.4 s later.
    StepSeconds(1.35f);
    // The slam came at 1.2 s and the clock stands at 1.35 s, so the effect must last for at least
    // 0.15 s.
    EXPECT_EQ(impacts(), 1);
    // This brings the clock to 2.45 s, just ahead of the second slam at 1.2 + 1.4 = 2.6 s. The
    // first effect has therefore had 1.25 s to clear, and no new one can hide a leftover.
    StepSeconds(1.1f);
    EXPECT_EQ(impacts(), 0);
}

}  // namespace
}  // namespace Tarvex::Content::Testing
