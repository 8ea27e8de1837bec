// Collision world backed by Bullet's btCollisionWorld (no dynamics).
#pragma once

#include <memory>

#include "engine/physics/physics_backend.h"

namespace eng {

std::unique_ptr<PhysicsBackend> makeBulletPhysics();

}  // namespace eng
