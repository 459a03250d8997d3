/*
 * Bounds-checked access to a collision's contacts; an index equal to the count already throws, so
 * an empty collision rejects every index.
 */
#include "platform/physics/Collision.h"

#include <string>

#include "platform/core/Errors.h"

namespace Engine {

const ContactPoint& Collision::GetContact(std::size_t index) const {
    if (index >= contacts.size())
        throw ArgumentError("contact " + std::to_string(index) + " of a collision with " +
                            std::to_string(contacts.size()));
    return contacts[index];
}

}  // namespace Engine
