#pragma once
// A named data asset (settings, materials, clips): an engine object that lives outside scenes.
#include <string>

#include "platform/core/Object.h"

namespace Engine {

class Asset : public Object {
public:
    explicit Asset(std::string name = {}) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

}  // namespace Engine
