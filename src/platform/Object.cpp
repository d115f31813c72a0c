/*
 * Gives each object a fresh id and clears its shared lifetime flag at death.
 */
#include "platform/Object.h"

namespace paso {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), lifetime_(std::make_shared<ObjectLifetime>()) {}

Object::~Object() { lifetime_->alive = false; }

}  // namespace paso
