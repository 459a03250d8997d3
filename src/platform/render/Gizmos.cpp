/*
 * Keeps the current colour and the queued spheres in one function-local state shared by the static
 * methods.
 */
#include "platform/render/Gizmos.h"

#include "platform/core/Runtime.h"

namespace Engine {
namespace {
constexpr Color kDefaultColor{1, 1, 1, 1};

struct State {
    Color color = kDefaultColor;
    std::vector<Gizmos::Sphere> spheres;
};

State& S() {
    static State state;
    // Registered once, on first use. The end of a frame empties the queue but keeps the colour; a
    // reset restores both to their defaults.
    static const bool installed = [] {
        Runtime::AddPhaseHandler(Phase::EndOfFrame, [] { state.spheres.clear(); });
        Runtime::OnReset().Add([] { state = State{}; });
        return true;
    }();
    (void)installed;
    return state;
}
}  // namespace

Color Gizmos::GetColor() { return S().color; }
void Gizmos::SetColor(Color color) { S().color = color; }
void Gizmos::DrawSphere(Vector3 center, float radius) { S().spheres.push_back({center, radius, S().color}); }
const std::vector<Gizmos::Sphere>& Gizmos::Spheres() { return S().spheres; }

}  // namespace Engine
