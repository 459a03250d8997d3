/*
 * Checks the chunk templates as building blocks of a level: their measured size, the lists they
 * are drawn from, their start and finish points, and the materials they share. Most tests copy
 * templates through ChunkFixture and look at the copies in world space, while the list tests read
 * the loaded templates directly. Geometry is measured from mesh vertices and compared with the
 * size each chunk reports. The palette test lays all templates in one row and recolours them
 * through the shared material resources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "ChunkFixture.h"
#include "content/chunks/ChunkMaterials.h"
#include "content/palettes/PaletteLibrary.h"
#include "game/racers/PaletteManager.h"
#include "game/track/PointsArea.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex::Content::Testing {
namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::Resources;
using Engine::Vector3;

struct Bounds {
    // The box starts inside out, with min at the largest float and max at the lowest, so the first
    // vertex sets both corners. A chunk without meshes would keep these values and fail the
    // comparisons.
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
};

/// World bounds of everything the chunk draws and collides with.
Bounds GeometryOf(const ChunkArea& chunk) {
    Bounds b;
    for (const auto* filter : chunk.GetGameObject().GetComponentsInChildren<Engine::MeshFilter>()) {
        const Engine::Matrix4 toWorld = filter->GetTransform().LocalToWorld();
        for (Vector3 v : filter->SharedMesh()->Vertices()) {
            // The fourth component of 1 makes the matrix apply translation as well as rotation and
            // scale. Transforming each vertex keeps the box tight around rotated parts, which
            // transforming a mesh's own box would not.
            const Vector3 w = Vector3(toWorld * Engine::Vector4(v, 1));
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
    }
    return b;
}

class ChunkLibraryTest : public ChunkFixture {};

TEST_F(ChunkLibraryTest, EveryChunksBoxMatchesItsGeometryAndStandsOnItsPosition) {
    for (const std::string& name : ChunkLibrary::TemplateNames()) {
        SCOPED_TRACE(name);
        ChunkArea& chunk = Copy(name);
        // A different offset on each axis exposes a chunk that ignores its position or mixes up
        // axes. A chunk 10 wide must then reach from x = 3 - 5 = -2 to 3 + 5 = 8.
        chunk.GetTransform().SetPosition({3, 2, 40});
        const Vector3 p = chunk.GetTransform().Position(), s = chunk.Size();
        const Bounds b = GeometryOf(chunk);
        constexpr float kTolerance = 0.01f;
        // The position marks the middle of the box in x and z but its bottom in y, so height is
        // measured from p.y alone.
        EXPECT_NEAR(b.min.y, p.y, kTolerance) << "bottom at the chunk's position";
        EXPECT_LE(b.max.y, p.y + s.y + kTolerance) << "the tallest element fits under the box's top";
        EXPECT_NEAR(b.min.x, p.x - s.x / 2, kTolerance);
        EXPECT_NEAR(b.max.x, p.x + s.x / 2, kTolerance);
        EXPECT_NEAR(b.min.z, p.z - s.z / 2, kTolerance);
        EXPECT_NEAR(b.max.z, p.z + s.z / 2, kTolerance);
        // The type is the resource name without its folder: "Chunks/Slalom" must give "Slalom".
        EXPECT_EQ(chunk.TypeAsString(), name.substr(std::string("Chunks/").size()));
        // Every piece collides as it looks, on the layer the navigation bake reads.
        for (const ChunkPiece& piece : SpecOf(chunk).pieces) {
            // The lookup goes by the name in the spec, so renaming a piece in only one of the two
            // places fails here.
            const Engine::Transform* t = chunk.GetTransform().Find(piece.name);
            ASSERT_NE(t, nullptr) << piece.name;
            const auto* box = t->GetGameObject().GetComponent<Engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << piece.name;
            EXPECT_EQ(t->GetGameObject().Layer(), Engine::Layers::kGround);
            EXPECT_FALSE(box->IsTrigger());
        }
    }
}

TEST_F(ChunkLibraryTest, ListsCoverEveryTemplateAndEachDrawHasACandidate) {
    const auto regular = ChunkLibrary::RegularNames(), bonus = ChunkLibrary::BonusNames();
    std::set<std::string> all{ChunkLibrary::kDefault, ChunkLibrary::kFinish};
    all.insert(regular.begin(), regular.end());
    all.insert(bonus.begin(), bonus.end());
    const auto names = ChunkLibrary::TemplateNames();
    EXPECT_EQ(all, std::set<std::string>(names.begin(), names.end())) << "no template in two lists, none missing";
    // The comparison above turns the template names into a set, which would hide a name listed
    // twice; the sizes bring that out.
    EXPECT_EQ(all.size(), names.size());

    // A draw of r in [0, 1] takes every chunk whose weight is at least r: a weight-1.0 chunk in
    // every band, and in the bonus set, keeps every draw from coming up empty.
    const auto candidatesOfEveryDraw = [](const std::vector<ChunkArea*>& chunks, int band) {
        // A band of -1 accepts any difficulty. Only weights of 1 or more count: a chunk of weight
        // 0.6 is out when 0.7 is drawn, while one of weight 1 stays in even at a draw of 1.
        return std::count_if(chunks.begin(), chunks.end(), [band](const ChunkArea* c) {
            return (band < 0 || c->Difficulty() == band) && c->RandomWeight() >= 1.0f;
        });
    };
    const auto regularChunks = ChunkLibrary::LoadAll(regular);
    // LoadAll leaves out names it cannot load, so equal sizes show that every regular chunk is
    // present before the bands are counted.
    ASSERT_EQ(regularChunks.size(), regular.size());
    for (int band : {0, 1, 2}) {
        SCOPED_TRACE(band);
        EXPECT_GE(candidatesOfEveryDraw(regularChunks, band), 1);
        EXPECT_GE(
            std::count_if(regularChunks.begin(), regularChunks.end(),
                          [band](const ChunkArea* c) { return c->Difficulty() == band && c->RandomWeight() < 1; }),
            1)
            << "and some rarer ones";
    }
    // Bonus chunks are drawn without regard to difficulty, hence the -1.
    EXPECT_GE(candidatesOfEveryDraw(ChunkLibrary::LoadAll(bonus), -1), 1);
    for (const ChunkArea* c : regularChunks)
        EXPECT_TRUE(c->Difficulty() >= 0 && c->Difficulty() <= 2) << c->TypeAsString();
}

TEST_F(ChunkLibraryTest, UnknownNameLoadsNothingWithOneError) {
    EXPECT_EQ(ChunkLibrary::Load("Chunks/Nowhere"), nullptr);
    EXPECT_EQ(ChunkLibrary::Load(ChunkMaterials::kGround), nullptr) << "a resource that is no chunk";
    EXPECT_EQ(ChunkLibrary::LoadAll({ChunkLibrary::kDefault, "Chunks/Nowhere"}).size(), 1u);
    // Load and LoadAll each ask for the unknown name once, which makes two lines. The material
    // passed as a chunk adds the third error counted below.
    EXPECT_EQ(CountLines("No chunk template 'Chunks/Nowhere'"), 2);
    EXPECT_EQ(LinesOf(Engine::LogType::Error).size(), 3u);
}

TEST_F(ChunkLibraryTest, StartAndFinishCarryTheirPoints) {
    // What a chunk has to offer: whether a player start is expected at all, and the least number
    // of bot points.
    struct Case {
        const char* name;
        bool player;
        std::size_t minBots;
    };
    for (const Case& c : {Case{ChunkLibrary::kDefault, true, 6}, Case{ChunkLibrary::kFinish, false, 6}}) {
        SCOPED_TRACE(c.name);
        ChunkArea& chunk = Copy(c.name);
        // Moved along z only, so a point's world x can be compared directly with the lane's half
        // width, while its z is measured from 100.
        chunk.GetTransform().SetPosition({0, 0, 100});
        const auto* points = chunk.GetGameObject().GetComponent<PointsArea>();
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->PlayerSpawnPoint() != nullptr, c.player);
        ASSERT_GE(points->AISpawnPoints().size(), c.minBots);
        std::vector<Engine::Transform*> all;
        // The player's start joins the bots' points, so the spacing check below covers it too.
        if (points->PlayerSpawnPoint()) all.push_back(points->PlayerSpawnPoint());
        for (const auto& p : points->AISpawnPoints()) all.push_back(p.Get());
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Checked before the point is used. The inner loop goes back only to earlier points,
            // which have already passed this check.
            ASSERT_NE(all[i], nullptr);
            EXPECT_EQ(&all[i]->Root(), &chunk.GetTransform()) << "points of the copy";
            const Vector3 w = all[i]->Position();
            EXPECT_LT(std::abs(w.x), 4.75f) << "inside the runners' lane";
            EXPECT_LT(std::abs(w.z - 100), chunk.Size().z / 2);
            // Taking j below i compares each pair once and never a point with itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(glm::length(w - all[j]->Position()), 1.f) << "runners do not start inside each other";
        }
    }
    // The finish chunk's destinations lie past its arch.
    ChunkArea& finish = Copy(ChunkLibrary::kFinish);
    // A value far below any real position marks "not found". Without the check after the loop, a
    // missing arch would let every destination pass as lying beyond it.
    float arch = -1e9f;
    for (const auto* t : finish.GetGameObject().GetComponentsInChildren<Engine::Transform>())
        if (t->GetGameObject().Name() == "ArchBeam") arch = t->Position().z;
    ASSERT_GT(arch, -1e9f);
    for (const auto& p : finish.GetGameObject().GetComponent<PointsArea>()->AISpawnPoints())
        EXPECT_GT(p->Position().z, arch + 2);
}

TEST_F(ChunkLibraryTest, ChunksShareTheMaterialResourcesSoAPaletteRecoloursThemAll) {
    // Being a set of addresses, it shows a failed load as a null entry and shows two names leading
    // to one material as a size below nine.
    std::set<Material*> shared;
    for (const char* name :
         {ChunkMaterials::kGround, ChunkMaterials::kStaticObstacle, ChunkMaterials::kTrim,
          ChunkMaterials::kKillingObstacle, ChunkMaterials::kRetardingObstacle, ChunkMaterials::kBonus,
          ChunkMaterials::kCoin, ChunkMaterials::kFinishDark, ChunkMaterials::kFinishLight})
        shared.insert(Resources::Load<Material>(name));
    ASSERT_EQ(shared.count(nullptr), 0u);
    ASSERT_EQ(shared.size(), 9u);

    GameObject* level = GameObject::Create("Level-1");
    // One row holds every template, so each palette change is checked on all chunks at once.
    Row(ChunkLibrary::TemplateNames(), &level->GetTransform());
    std::vector<MeshRenderer*> ground, statics;
    for (MeshRenderer* r : level->GetComponentsInChildren<MeshRenderer>()) {
        // With exactly one material per renderer, SharedMaterial() speaks for the whole of it in
        // the checks that follow.
        ASSERT_EQ(r->SharedMaterials().size(), 1u);
        // Materials are compared by address. A renderer with a private copy might look right now,
        // but it would keep its old colour when the palette changes.
        EXPECT_TRUE(shared.contains(r->SharedMaterial())) << r->GetGameObject().Name() << " has a copy";
        if (r->SharedMaterial() == Resources::Load<Material>(ChunkMaterials::kGround)) ground.push_back(r);
        if (r->SharedMaterial() == Resources::Load<Material>(ChunkMaterials::kStaticObstacle)) statics.push_back(r);
    }
    // The colour loops below would pass on empty lists, so both lists are first shown to hold
    // something.
    ASSERT_GE(ground.size(), ChunkLibrary::TemplateNames().size());
    ASSERT_FALSE(statics.empty());

    // The manager gets the same material objects that the renderers hold and is told nothing about
    // the renderers, so a new colour can reach the chunks only through those shared materials.
    auto* manager = GameObject::Create("PaletteManager")
                        ->AddComponent<PaletteManager>(PaletteManager::Settings{
                            .killingObstacleMaterial = Resources::Load<Material>(ChunkMaterials::kKillingObstacle),
                            .retardingObstacleMaterial = Resources::Load<Material>(ChunkMaterials::kRetardingObstacle),
                            .statiicObstacleMaterial = Resources::Load<Material>(ChunkMaterials::kStaticObstacle),
                            .ground = Resources::Load<Material>(ChunkMaterials::kGround),
                            .background = {}});
    for (const Palette* palette : PaletteLibrary::LoadAll()) {
        SCOPED_TRACE(palette->Name());
        // The palettes are applied one after another to the same manager, so a colour left over
        // from the one before also shows up as a mismatch.
        manager->SetPallet(palette);
        for (const MeshRenderer* r : ground) EXPECT_EQ(r->SharedMaterial()->MainColor(), palette->Ground());
        for (const MeshRenderer* r : statics)
            EXPECT_EQ(r->SharedMaterial()->MainColor(), palette->StatiicObstaclesColor());
    }
    EXPECT_TRUE(LinesOf(Engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Tarvex::Content::Testing
