#pragma once
// Shared scene pieces for the physics tests: ground, bodies and a component that records the
// physics callbacks it receives.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace Engine::Testing {

/// Appends "<event> <other object>" for every physics callback.
class CallbackRecorder : public Component {
    ENGINE_COMPONENT(CallbackRecorder)
public:
    explicit CallbackRecorder(std::vector<std::string>* out = nullptr) : out(out) {}
    void OnCollisionEnter(const Collision& c) override {
        Add("collision " + c.gameObject->Name());
        collisions.push_back(c);
        positions.push_back(GetTransform().Position());
    }
    void OnTriggerEnter(Collider& other) override { Add("enter " + other.GetGameObject().Name()); }
    void OnTriggerStay(Collider& other) override { Add("stay " + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Add("exit " + other.GetGameObject().Name()); }

    std::vector<std::string>* out;
    std::vector<Collision> collisions;
    std::vector<Vector3> positions;  // of this object at each collision

private:
    void Add(std::string line) {
        if (out) out->push_back(GetGameObject().Name() + ": " + std::move(line));
    }
};

class PhysicsTest : public TestWorld {
protected:
    /// What the recorders heard; a member, since exits still arrive while the world is torn down.
    std::vector<std::string> heard;
    /// What was heard since the last call, sorted: the two sides of a pair come in no fixed order.
    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(heard);
        heard.clear();
        std::sort(out.begin(), out.end());
        return out;
    }

    /// A static box whose top face is at y = 0.
    GameObject* Ground(Vector3 size = {40, 1, 40}, int layer = 1) {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(layer);
        g->GetTransform().SetPosition({0, -size.y / 2, 0});
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size});
        return g;
    }
    GameObject* Box(const std::string& name, Vector3 position, Rigidbody::Settings body, Vector3 size = Vector3(1),
                    bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform().SetPosition(position);
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size, .isTrigger = trigger});
        g->AddComponent<Rigidbody>(body);
        return g;
    }
    GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size = Vector3(1), bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->GetTransform().SetPosition(position);
        g->AddComponent<BoxCollider>(BoxCollider::Settings{.size = size, .isTrigger = trigger});
        return g;
    }
    /// Runs `steps` frames of exactly one physics step each.
    void Steps(int steps) { Step(steps, 0.02f); }
};

}  // namespace Engine::Testing
