#pragma once
// Swaps clothing pieces on the body slots of a character, stepping forward or back through each
// slot's pieces with wrap-around. The worn piece's mesh and materials are shared, not copied.
#include <vector>

#include "game/racers/ClothesTypes.h"
#include "game/racers/Skin.h"
#include "platform/core/Component.h"

namespace Tarvex {

class Customizer final : public Engine::Component {
    ENGINE_COMPONENT(Customizer)
public:
    enum class Type { UpperBody = 0, LowerBody = 1, Foot = 2, Hand = 3, Vest = 4, BackPack = 5, Helmet = 6, Hair = 7 };

    struct Settings {
        /// One entry per body slot, in the order of Type.
        std::vector<Skin> skin;
        /// One entry per body slot, same order as `skin`.
        std::vector<ClothesTypes> clothesTypes;
    };
    Settings settings;

    Customizer() = default;
    explicit Customizer(Settings s) : settings(std::move(s)) {}

    /// Wears the next piece of the slot, the first after the last.
    void NextClother(int SkinnedTypeIndex);
    /// Wears the previous piece of the slot, the last before the first.
    void PreviousClother(int SkinnedTypeIndex);
    /// Puts the piece on the slot its Mc_Attachment names (not necessarily the slot being stepped).
    /// A piece that cannot be worn changes nothing and logs one error line.
    void AddClothes(Engine::GameObject* newClother);

    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// The slot's piece count, or -1 (with one error line) when the slot cannot step.
    int SteppablePieces(int SkinnedTypeIndex) const;
    void Wear(int SkinnedTypeIndex, int piece);
};

/// Buttons of a customisation screen; kept for the interface's wiring.
enum class ButtonTypes { NotDefined = 0, Previous = 1, Next = 2 };

}  // namespace Tarvex
